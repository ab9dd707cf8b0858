// What an interpreter is given from outside: the engine services it works with and the
// narrow interfaces through which it reaches the input state, the system-key bindings, the
// sound channels, the screen side (compositor, camera and its own three images) and the
// script object plug-ins. Any of the interfaces may be absent; the interpreter then acts
// as it does with no channel, no binding, no image and no plug-in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "script/script_object.h"

namespace nax {

namespace platform {
class Clock;
class FileSystem;
}  // namespace platform

class MessageTable;
class SystemDialogs;
class TARGB8888;
class TBRegExp;
class TLabelLog;
class TNaxScript;
class TScriptReplaceDLL;
struct TSystemData;

// The per-frame input state of the engine.
class ScriptInput {
 public:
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
};

// The interpreter's screen side: the compositor with its cell list, the camera, and the
// wait cursor, notice and scene-skip images.
class ScriptStage {
 public:
  virtual ~ScriptStage() = default;
  // Nothing shown, camera at home, no transition, cells emptied.
  virtual void Reset() = 0;
  virtual void ResetCells() = 0;
  // The camera, then the wait cursor on `cursorLabel` ("*Default" when the image has no
  // such motion), then the notice image, started at `noticeLabel` when it is not empty.
  virtual void AdvanceOverlays(int32_t elapsedMs, std::string_view cursorLabel,
                               std::string_view noticeLabel) = 0;
  // The camera's offset, handed to the objects before they advance.
  virtual ScreenPoint CameraOffset() const = 0;
  virtual void AdvanceCompositor(int32_t elapsedMs) = 0;
  // The cell list the frame is collected in.
  virtual TARGB8888CellDraw& Cells() = 0;
  // The wait cursor and the notice image into the cells.
  virtual void DrawOverlays() = 0;
  // Renders the cells with the running transition into `screen`.
  virtual void BuildFrame(TARGB8888& screen, bool interlace, int32_t layerLimit) = 0;
  // The scene-skip image shown while running to a line.
  virtual void StartSceneSkip() = 0;
  virtual void AdvanceSceneSkip(int32_t elapsedMs) = 0;
  virtual void DrawSceneSkip(TARGB8888& screen) = 0;
  // A fast run to a line holds the compositor's visible changes back until it ends.
  virtual void SuspendUpdates(bool suspended) = 0;
};

// Script object classes supplied by plug-ins.
class ObjectPluginHost {
 public:
  virtual ~ObjectPluginHost() = default;
  // An object of the plug-in class whose keyword matches (the last one that does), or null.
  virtual std::unique_ptr<TNaxObjectDataCustom> CreateObject(std::string_view keyword,
                                                             std::string_view name) = 0;
};

struct ScriptServices {
  platform::FileSystem* files = nullptr;   // the save folder
  SystemDialogs* dialogs = nullptr;        // the engine's boxes
  const MessageTable* messages = nullptr;  // the game's wording of the boxes' buttons
  TSystemData* systemData = nullptr;       // the game definition and the player's settings
  platform::Clock* clock = nullptr;        // the pause of a pressed system button
  TNaxScript* parent = nullptr;            // the game interpreter, for the system interpreter
  TLabelLog* readLog = nullptr;            // the read-text log
  TBRegExp* regexp = nullptr;              // the reader's replacements and the pattern commands
  const TScriptReplaceDLL* lineRewriter = nullptr;
  ScriptInput* input = nullptr;
  SystemKeyTable* systemKeys = nullptr;
  ScriptSound* sound = nullptr;
  ScriptStage* stage = nullptr;
  ObjectPluginHost* plugins = nullptr;
  int screenWidth = 800;  // from the game definition
  int screenHeight = 600;
};

}  // namespace nax
