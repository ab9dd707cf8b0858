// What an interpreter is given from outside: the engine services it works with and the
// narrow interfaces through which it reaches the input state, the system-key bindings, the
// sound channels, the screen side (compositor and camera; the wait cursor, notice and
// scene-skip images) and the script object plug-ins. Whatever the builder leaves out is
// replaced by a null object (ScriptFallbacks), which acts as no channel, no binding, no
// image and no plug-in would: the interpreter never tests for an absent collaborator.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/core/argb_image.h"
#include "script/objects/script_object.h"

namespace nax {

namespace platform {
class Clock;
class FileSystem;
}  // namespace platform

class MemoryStream;
class MessageTable;
class RuntimeRandom;
class SharedRandom;
class SystemDialogs;
class TARGB8888;
class TBRegExp;
class TCamera;
class TFileLogWatch;
class TLabelLog;
class TNaxGraphic;
class TNaxScript;
class TScriptReplaceDLL;
struct TSystemData;

// The per-frame input state of the engine.
class ScriptInput {
 public:
  // Where the mouse is when there is none: outside every object, and read as a click
  // without a position.
  static constexpr ScreenPoint kNoMouse{-0x10000, -0x10000};

  virtual ~ScriptInput() = default;
  // Game pixels.
  virtual ScreenPoint MousePosition() const = 0;
  virtual bool FirstButtonHeld() const = 0;
  virtual void SetMousePosition(int x, int y) = 0;
  // The interpreter's settings, handed on every step.
  virtual void ApplySettings(int32_t cursorHideDelayMs, bool cursorShown) = 0;
  // Forgets positions and key states.
  virtual void Reset() = 0;
};

// A system-key binding that triggered this frame: its action number, label and value.
struct SystemKeyTrigger {
  int action = 0;
  std::string label;
  int32_t value = 0;
};

// The interpreter's system-key binding table.
class SystemKeyTable {
 public:
  virtual ~SystemKeyTable() = default;
  virtual std::optional<SystemKeyTrigger> Poll() = 0;
  virtual void Clear() = 0;
  // The table's piece of a saved game; a failed load leaves the table unchanged.
  virtual void SaveToStream(MemoryStream& stream) const = 0;
  virtual bool LoadFromStream(MemoryStream& stream) = 0;
};

// The stream channels and the voice, as the waits and auto reading see them.
class ScriptSound {
 public:
  static constexpr int kPlayingOnce = 2;
  static constexpr int kLooping = 3;

  virtual ~ScriptSound() = default;
  virtual int StreamState(int32_t channel) const = 0;
  virtual double StreamPositionSeconds(int32_t channel) const = 0;
  virtual bool VoicePlaying() const = 0;
  // A fast run to a line holds the audible changes back until it ends.
  virtual void SuspendUpdates(bool suspended) = 0;
  // Every channel's record, whether or not a device plays them.
  virtual void SaveChannels(MemoryStream& stream) const = 0;
  virtual bool LoadChannels(MemoryStream& stream) = 0;
};

// The interpreter's screen: the compositor with its cell list, and the camera.
class ScriptStage {
 public:
  virtual ~ScriptStage() = default;
  // Camera at home, no transition, cells emptied.
  virtual void Reset() = 0;
  virtual void ResetCells() = 0;
  virtual void AdvanceCamera(int32_t elapsedMs) = 0;
  // The camera's offset, handed to the objects before they advance.
  virtual ScreenPoint CameraOffset() const = 0;
  virtual void AdvanceCompositor(int32_t elapsedMs) = 0;
  // The cell list the frame is collected in.
  virtual TARGB8888CellDraw& Cells() = 0;
  // Renders the cells with the running transition into the compositor's own screen.
  virtual void BuildFrame(RowParity rows, int32_t layerLimit) = 0;
  // A fast run to a line holds the compositor's visible changes back until it ends.
  virtual void SuspendUpdates(bool suspended) = 0;
  // What the "eff" and "cam" objects command; no compositor (null) when the interpreter
  // shows nothing.
  virtual TNaxGraphic* Compositor() = 0;
  virtual TCamera& Camera() = 0;
  // The compositor's and the camera's pieces of a saved game (apart: others lie between).
  virtual bool SaveCompositor(MemoryStream& stream) = 0;
  virtual bool LoadCompositor(MemoryStream& stream) = 0;
  virtual void SaveCamera(MemoryStream& stream) = 0;
  virtual bool LoadCamera(MemoryStream& stream) = 0;
};

// The interpreter's own images over the scene: the wait cursor, the notice image and the
// scene-skip image shown while running to a line.
class ScriptOverlays {
 public:
  virtual ~ScriptOverlays() = default;
  // Nothing shown.
  virtual void Reset() = 0;
  // The wait cursor on `cursorLabel` ("*Default" when the image has no such motion), then
  // the notice image, started at `noticeLabel` when it is not empty.
  virtual void Advance(int32_t elapsedMs, std::string_view cursorLabel,
                       std::string_view noticeLabel) = 0;
  // The wait cursor and the notice image into the cells.
  virtual void Draw(TARGB8888CellDraw& cells) = 0;
  virtual void StartSceneSkip() = 0;
  virtual void AdvanceSceneSkip(int32_t elapsedMs) = 0;
  virtual void DrawSceneSkip(TARGB8888CellDraw& cells) = 0;
  // The wait cursor's, then the notice image's state, for a saved game.
  virtual bool SaveImages(MemoryStream& stream) = 0;
  virtual bool LoadImages(MemoryStream& stream) = 0;
};

// A piece of a saved game whose owner lives outside the interpreter (the backlog records,
// the movie player).
class SavedPiece {
 public:
  virtual ~SavedPiece() = default;
  virtual bool SaveState(MemoryStream& stream) = 0;
  // False when the stream is cut short or damaged.
  virtual bool LoadState(MemoryStream& stream) = 0;
};

// Script object classes supplied by plug-ins.
class ObjectPluginHost {
 public:
  virtual ~ObjectPluginHost() = default;
  // An object of the plug-in class whose keyword matches (the last one that does), or null.
  virtual std::unique_ptr<TNaxObjectDataCustom> CreateObject(std::string_view keyword,
                                                             std::string_view name) = 0;
};

struct ScriptCollaborators {
  platform::FileSystem* files = nullptr;  // required: the save folder
  SystemDialogs* dialogs = nullptr;       // required: the engine's boxes
  TNaxScript* parent = nullptr;           // the game interpreter, for the system interpreter
  // Optional: null ones get the interpreter's fallbacks.
  const MessageTable* messages = nullptr;  // the game's wording of the boxes' buttons
  TSystemData* systemData = nullptr;       // the game definition and the player's settings
  platform::Clock* clock = nullptr;        // the pause of a pressed system button
  RuntimeRandom* random = nullptr;         // the script's random numbers
  SharedRandom* sharedRandom = nullptr;    // the sequence animations and the camera draw from
  TLabelLog* readLog = nullptr;            // the read-text log
  TLabelLog* fileLog = nullptr;            // loads of watched files
  TFileLogWatch* fileLogWatch = nullptr;   // which files are watched
  TBRegExp* regexp = nullptr;              // the reader's replacements and the pattern commands
  const TScriptReplaceDLL* lineRewriter = nullptr;
  ScriptInput* input = nullptr;
  SystemKeyTable* systemKeys = nullptr;
  ScriptSound* sound = nullptr;
  ScriptStage* stage = nullptr;
  ScriptOverlays* overlays = nullptr;
  ObjectPluginHost* plugins = nullptr;
  SavedPiece* backlog = nullptr;
  SavedPiece* movie = nullptr;
  int screenWidth = 800;  // from the game definition
  int screenHeight = 600;
};

// The null objects and stand-ins an interpreter uses for what its builder left out.
class ScriptFallbacks {
 public:
  ScriptFallbacks();
  ~ScriptFallbacks();
  ScriptFallbacks(const ScriptFallbacks&) = delete;
  ScriptFallbacks& operator=(const ScriptFallbacks&) = delete;

  // `given` with every optional collaborator it lacks pointed at a fallback.
  ScriptCollaborators Complete(ScriptCollaborators given);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace nax
