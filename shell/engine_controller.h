// The engine controller: owns the game and system interpreters, runs one frame per call of
// the frame pump in the current engine mode (game thread, system thread, confirmations,
// built-in screens), acts on the requests the interpreters raise, and presents the frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/file_log_watch.h"
#include "data/label_log.h"
#include "engine/debug_data.h"
#include "engine/engine.h"
#include "graphics/objects/animation_sound.h"
#include "script/display_objects/overlay_images.h"
#include "script/interpreter.h"
#include "script/scene_objects/movie_placeholder.h"
#include "services/backlog_message_log.h"
#include "services/backlog_records.h"
#include "services/game_saves.h"
#include "services/input_state.h"
#include "services/system_keys.h"
#include "shell/frame_pacer.h"
#include "shell/script_sound.h"
#include "shell/script_stage.h"
#include "sound/sound_channels.h"

namespace nax {

enum class EngineMode : uint8_t {
  kIdle = 0,
  kExitConfirm = 1,
  kExit = 2,
  kResetConfirm = 4,
  kGameThread = 5,
  kSystemThread = 6,
  kMenu = 7,
  kBacklog = 8,
  kSaveScreen = 9,
  kLoadScreen = 10,
  kSettings = 11,
};

// The debugger's view of the interpreters, orthogonal to the mode.
enum class StopState : uint8_t { kRunning = 0, kStopped = 1, kStepOnce = 2, kScriptError = 3 };

class TNaxSystem {
 public:
  // `debug`: the developer tools (debug hot keys, the stop request) are on.
  TNaxSystem(Engine& engine, bool debug);
  // The system interpreter goes first: it borrows the game interpreter's shared store.
  ~TNaxSystem();
  TNaxSystem(const TNaxSystem&) = delete;
  TNaxSystem& operator=(const TNaxSystem&) = delete;

  // Registers the virtual files, reads the optional data and builds both interpreters;
  // false when an interpreter cannot be initialised.
  bool Setup();
  // The first run: the game interpreter resets and goes to "@@top" of "StartUp.s".
  void Start();
  void ApplySettings();
  // Back to the game's "@@reset" label; the result of that jump.
  bool Reset();

  // One call of the frame pump: nothing when no frame ran, else the mode after the frame
  // (EngineMode::kExit means: close the program).
  std::optional<EngineMode> FrameStep();
  void SetMode(EngineMode mode, int32_t param = 0);
  EngineMode Mode() const { return mode_; }
  // Frames that passed the pacing and the gate since the program started.
  uint64_t FramesRun() const { return framesRun_; }
  StopState CurrentStopState() const { return stopState_; }

  // Starts the system thread at `label` in "SysStartUp.s"; false (nothing done) for an
  // empty label or one that cannot be a label.
  bool OpenSystemScript(std::string_view label);
  // Suspends or resumes the engine (the window minimised with MinimizeSystemStop).
  void SetActive(bool active);
  // Puts the player's settings into effect (at start-up and when a script asks).
  void Present(bool full);

  TNaxScript& CurrentScript();
  TNaxScript& GameScript() { return *gameScript_; }
  // The sound channels (after Setup).
  TSound& Sound() { return *sound_; }
  // The movie player's state, which a saved game keeps.
  MoviePlaceholder& Movie() { return movie_; }

  // The window's close box: true when the window may close now.
  bool CloseRequested();
  // A file dropped on the window (CP932 disk path): a script inside the game's data
  // folders starts at its "@@TOP"; anything else only gets a notice.
  void FileDropped(std::string_view path);
  // Keys, mouse buttons and the wheel, as the window reports them.
  void InputEvent(const platform::Event& event) { input_.HandleEvent(event); }

 private:
  std::unique_ptr<TNaxScript> MakeInterpreter(TNaxScript* parent, TNaxSystemKey& keys,
                                              std::unique_ptr<CompositorStage>& stage,
                                              std::unique_ptr<OverlayImages>& overlays);
  void InstallObjectClasses(TNaxScript& script, TNaxSystemKey& keys, bool systemThread,
                            OverlayImages& overlays);
  // What every display object of the scripts is made with.
  bool RunsThisFrame();
  void RunModeHandler(uint32_t elapsedMs);
  void RunInterpreter(uint32_t elapsedMs);
  void RunInterpreterStep(uint32_t elapsedMs);
  void AskToExit(uint32_t elapsedMs);
  void Exit(uint32_t elapsedMs);
  void AskToReset(uint32_t elapsedMs);
  void ScreenNotAvailable(uint32_t elapsedMs);
  // Requests.
  void ActOnRequest(TNaxScript& script);
  void ServiceNotAvailable(std::string_view what);
  // Quick save and selection load, then back to the game with the notice of `label`.
  void QuickSave();
  void SelectionLoad();
  void BackToGame(std::string_view noticeLabel);
  // Logs that the service is missing and goes back to the game thread.
  void UnavailableService(std::string_view what);
  // OpenSystemScript without the empty-label check (request 22 opens even that).
  bool StartSystemThread(std::string_view label);
  void CloseSystemScript();
  void Minimise();
  void ApplyCacheLimits();
  // False when nothing can be presented now (and the program ends if that lasts).
  bool SurfacesReady();
  // With Interlace on, the rows of this frame's parity; otherwise every row.
  RowParity InterlacedRows() const;
  // The compositor and camera the interpreter draws through.
  CompositorStage& StageOf(const TNaxScript& script) const;
  // Caption statistics.
  void UpdateCaption(uint32_t elapsedMs, uint64_t workMs);
  // Virtual files (screen captures, outside files).
  void RegisterVirtualFiles();
  bool VirtualFileExists(const std::string& name);
  std::unique_ptr<MemoryStream> LoadVirtualFile(const std::string& name);
  std::unique_ptr<MemoryStream> CaptureScreen(TNaxScript& script, bool overlays,
                                              int32_t layerLimit);
  // Debugging: stop states, hot keys, the external editor.
  void ShowStopState(uint32_t elapsedMs);
  void ShowStoppedFrame(std::string_view heading, const std::vector<std::string>& lines);
  bool HandleDebugHotKeys();
  void ReloadCurrentScript();
  void RunToLineAsked(bool fast);
  void OpenEditor(std::string_view file, int32_t line);
  void OpenEditorAtPosition(bool innermostRoutine);

  Engine& engine_;
  platform::Platform& platform_;
  const bool debug_;
  FramePacer pacer_;
  TLabelLog readLog_;
  TLabelLog fileLog_;
  TFileLogWatch fileLogWatch_;
  TNaxLogData backlog_;
  MoviePlaceholder movie_;
  BacklogMessageLog backlogLog_{backlog_};  // the message windows' way into the backlog
  TInput input_;
  TNaxSystemKey gameKeys_;
  TNaxSystemKey systemKeys_;
  // Made before the interpreters and freed after them.
  std::unique_ptr<TSound> sound_;
  std::unique_ptr<TSoundScriptSound> scriptSound_;
  std::unique_ptr<AnimationSoundChannels> animationSound_;  // the display objects' sounds
  std::unique_ptr<CompositorStage> gameStage_;
  std::unique_ptr<CompositorStage> systemStage_;
  std::unique_ptr<OverlayImages> gameOverlays_;
  std::unique_ptr<OverlayImages> systemOverlays_;
  const CompositorStage* lastPresented_ = nullptr;  // whose frame the display holds
  std::unique_ptr<TNaxScript> gameScript_;
  std::unique_ptr<TNaxGameSaves> saves_;  // on the game interpreter
  std::unique_ptr<TNaxScript> systemScript_;
  DebugData debugData_;
  std::vector<platform::OverlayText> overlay_;
  std::array<bool, 10> hotKeysDown_{};  // digit keys down at the last check  // what the stop
                                        // screens show over the frame

  EngineMode mode_ = EngineMode::kIdle;
  int32_t modeParam_ = 0;
  int32_t modeFrames_ = 0;
  StopState stopState_ = StopState::kRunning;
  bool active_ = true;
  bool initialised_ = false;
  uint64_t framesRun_ = 0;
  int interlaceParity_ = 0;      // flips every frame
  bool errorsReported_ = false;  // the error list went to the developer once (headless)
  uint32_t captionTime_ = 0;
  uint64_t averageWork_ = 0;
};

}  // namespace nax
