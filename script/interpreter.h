// TNaxScript: one script interpreter (the engine runs two: the game thread and the system
// thread). It owns the reader, the variables and evaluator, the thread of routines and
// blocks, the script objects and the path list. Once per frame the controller calls Step,
// which turns system keys and clicks into engine requests, advances time, and executes
// command pieces until the current routine waits, a request is raised or the piece budget
// is used up. Each piece goes to the command handlers in a fixed order: label lines,
// control flow, jumps and calls, the general commands, the catalogues added by later
// modules, and last the objects of the current routine's scope list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/path_list.h"
#include "data/text_dialog.h"
#include "graphics/core/argb_image.h"
#include "script/calculation.h"
#include "script/command_catalogue.h"
#include "script/command_context.h"
#include "script/interpreter_state.h"
#include "script/object_callbacks.h"
#include "script/objects/object_manager.h"
#include "script/objects/object_types.h"
#include "script/prepared_texts.h"
#include "script/reader.h"
#include "script/script_collaborators.h"
#include "script/script_thread.h"

namespace nax {

class DataLookup;
class ErrorLog;

// Engine request codes an interpreter leaves for the controller (the ones raised here).
namespace request {
inline constexpr uint8_t kExit = 1;
inline constexpr uint8_t kExitConfirm = 2;
inline constexpr uint8_t kMenu = 3;
inline constexpr uint8_t kBacklog = 4;
inline constexpr uint8_t kFullScreen = 5;
inline constexpr uint8_t kApplySettings = 6;
inline constexpr uint8_t kResetConfirm = 7;
inline constexpr uint8_t kReset = 8;
inline constexpr uint8_t kSaveScreen = 9;
inline constexpr uint8_t kLoadScreen = 10;
inline constexpr uint8_t kSettings = 11;
inline constexpr uint8_t kHideWindow = 12;
inline constexpr uint8_t kAutoRead = 13;
inline constexpr uint8_t kSkip = 14;
inline constexpr uint8_t kSkipReadText = 15;
inline constexpr uint8_t kQuickSave = 16;
inline constexpr uint8_t kQuickLoad = 17;
inline constexpr uint8_t kSelectionLoad = 18;
inline constexpr uint8_t kSettingsVolume = 19;
inline constexpr uint8_t kSettingsVoice = 20;
inline constexpr uint8_t kSceneReturn = 21;
inline constexpr uint8_t kSystemThread = 22;
inline constexpr uint8_t kGameThread = 23;
inline constexpr uint8_t kMinimize = 24;
inline constexpr uint8_t kDebugStop = 25;
}  // namespace request

class TNaxScript : public CommandContext, private ObjectCallbacks {
 public:
  // Click coordinates of a click without a position (a key).
  static constexpr int kNoPosition = -0x10000;
  static constexpr int32_t kNoLayerLimit = -1;
  // A run to a line executes this many pieces per step.
  static constexpr int32_t kDebugRunPieceLimit = 10240;
  static constexpr std::string_view kSaveFolder = "SaveData";
  static constexpr std::string_view kSelectionSaveFile = "SelectSaveData.svd";

  TNaxScript(const DataLookup& data, ErrorLog& log, const ScriptCollaborators& collaborators);
  ~TNaxScript() override;
  TNaxScript(const TNaxScript&) = delete;
  TNaxScript& operator=(const TNaxScript&) = delete;

  // The save folder must exist or be creatable (else the "SaveDirectoryERROR" box and
  // false); then the parent's shared store is taken and everything is reset.
  bool Init();
  // Back to the state of a fresh start: variables (but the shared ones), objects, reader,
  // path list, thread and settings.
  void Reset();

  // ---- Running ----
  void Step(int32_t elapsedMs, bool processInput);
  // ---- Saved games ----
  // The state payload: every piece in its order, owners outside the interpreter included.
  bool SaveState(MemoryStream& stream);
  // Resets, then reads the pieces in the same order; false on the first piece that fails
  // or more than a block's padding left over (the state is then partly loaded: the caller
  // restores a kept one).
  bool LoadState(MemoryStream& stream);

  // The overlays and the objects into the stage's cells, rendered there; during a run to a
  // line only the scene-skip image.
  void Compose(RowParity rows, bool overlays, int32_t layerLimit);
  // Runs the "\"-separated commands of a line at once (how the controller starts scripts);
  // false when any of them was refused or failed.
  bool RunLine(std::string_view text);
  // Dispatches one piece; false when it was refused or raised a script error.
  bool ExecutePiece(std::string_view text);
  // A click at (x, y), or without a position at (kNoPosition, kNoPosition). A simulated
  // click (auto reading, skipping, a run to a line) keeps the read mode.
  void Click(int x, int y, bool simulated);
  // Runs on from here until the reader reaches 1-based `line` of the loaded file; the fast
  // flavour holds back visible and audible changes until then.
  void RunToLine(int32_t line, bool fast);
  bool DebugRunActive() const { return debugRun_.active; }

  // ---- The controller's side ----
  uint8_t Request() const { return request_; }
  const std::string& RequestLabel() const { return requestLabel_; }
  void SetRequest(uint8_t code) { request_ = code; }
  void SetRequestLabel(std::string label) override { requestLabel_ = std::move(label); }
  void RaiseRequest(uint8_t code, std::string label) override {
    request_ = code;
    requestLabel_ = std::move(label);
  }
  ReadMode GetReadMode() const { return state_.readMode; }
  void SetReadMode(ReadMode mode) { state_.readMode = mode; }
  // Normal reading, and frames limited again.
  void ClearReadMode() override;
  // Whether the mode may be entered now (the system buttons and the menu ask).
  bool ReadModeAllowed(ReadMode mode) const override;
  // Frames run back to back (skipping, a skip click, a run to a line).
  bool FramesUnlimited() const override { return framesUnlimited_; }
  // The next step executes nothing (unless frames are unlimited).
  void Yield() override;
  // The next step advances no time.
  void FreezeOneStep() override { freezeSteps_ = 2; }
  void AfterPiece(std::function<void()> action) override { afterPiece_ = std::move(action); }
  // Played by the notice image on the next step.
  void SetNoticeLabel(std::string label) { noticeLabel_ = std::move(label); }

  // ---- What commands use ----
  // At the current routine depth.
  ScriptValue Evaluate(std::string_view expression) override;
  // The current routine depth: routine count - 1.
  int32_t Scope() const { return static_cast<int32_t>(thread_.Count()) - 1; }
  // Logs "[ERROR]:" + message + subject and sets the script-error flag.
  void ScriptError(std::string_view message, std::string_view subject = {}) override;
  // A label argument: taken as written when it begins with "@@", else evaluated.
  std::string LabelArgument(std::string_view argument) override;
  // Empties every element of ResultInt, ResultStr and ResultObj.
  void ClearResults() override;
  // Elements of the system and result variables, whatever their access flags.
  void SetSystemInteger(std::string_view name, int64_t index, int32_t value) override;
  void SetSystemString(std::string_view name, int64_t index, std::string value) override;
  void SetSystemObject(std::string_view name, int64_t index, std::string objectName) override;
  // SelfFileName and SelfFilePath from the current label's file.
  void UpdateSelfFile();
  // Where the reader stands: the position blocks and calls record.
  ScriptPosition ReaderPosition() const;
  int32_t ClickCooldown() const override { return clickCooldown_; }
  void SetClickCooldown(int32_t steps) override { clickCooldown_ = steps; }
  int32_t AutoReadDelay() const override { return autoReadDelay_; }
  void SetAutoReadDelay(int32_t ms) override { autoReadDelay_ = ms; }
  CommandContext& StateOwner() override { return state_.sharedObjects ? Root() : *this; }
  SessionState& Session() override { return session_; }
  void ResetCellDrawing() override;
  // Whether the selection save exists; the disk is asked every 40 queries or when forced.
  bool SelectionSaveExists(bool force);

  TNaxReader& Reader() override { return reader_; }
  TNaxCalculation& Calculation() { return calculation_; }
  TScriptThread& Thread() { return thread_; }
  TNaxObjectManager& Objects() override { return objects_; }
  // Where object commands find their objects: the root's manager while shared.
  TNaxObjectManager& CommandObjects() override;
  bool SharesRootObjects() const override { return state_.sharedObjects; }
  // The path list commands resolve file names through: the root's while shared.
  TNaxPath& PathList() override;
  ScriptStage& Stage() override;
  TNaxTextDialog& TextDialog() override { return textDialog_; }
  const DataLookup& Data() const override { return data_; }
  platform::Clock& Clock() override { return *collaborators_.clock; }
  RuntimeRandom& Random() override { return *collaborators_.random; }
  SharedRandom& SharedSequence() override { return *collaborators_.sharedRandom; }
  ScriptStateRecord& State() override { return state_; }
  ObjectTypeRegistry& Types() { return types_; }
  const ScriptCollaborators& Collaborators() const { return collaborators_; }
  ErrorLog& Log() { return log_; }
  TNaxScript* Parent() { return collaborators_.parent; }
  // The parent, or this interpreter when it has none.
  TNaxScript& Root() { return collaborators_.parent ? *collaborators_.parent : *this; }

  // ---- Extension ----
  // Offered each command after the built-in groups, in the order added.
  void AddCatalogue(std::unique_ptr<CommandCatalogue> catalogue);
  // An object of the type keyword (any case): the built-in types, then the plug-ins.
  std::unique_ptr<TNaxObjectDataCustom> CreateObject(std::string_view keyword,
                                                     std::string_view name);
  // Exchanges the contents of two different objects of the same type, when it can.
  bool SwapObjects(std::string_view name1, std::string_view name2);

  // ---- System keys and system buttons ----
  std::optional<SystemKeyTrigger> PollSystemKey();
  // Clicks, requests (unless locked) and navigation of a triggered binding.
  void DoAction(const SystemKeyTrigger& trigger);
  // Locks and checks every system button after the lock masks and the read mode.
  void UpdateSystemButtons();
  // A click offered to the system buttons; true when one took it.
  bool SystemButtonClick(int x, int y);
  // Moves the mouse to the nearest hot spot in the direction.
  void Navigate(int dx, int dy) override;
  void ResetInput() override { collaborators_.input->Reset(); }

 private:
  struct DebugRun {
    std::string file;
    std::string label;
    int32_t offset = 0;
    bool fast = false;
    bool active = false;
  };

  // Object callbacks of the evaluator's stores.
  bool CreateObject(std::string_view typeName, std::string_view variableName,
                    std::string_view objectName) override;
  bool ReleaseObject(std::string_view typeName, std::string_view variableName,
                     std::string_view objectName) override;
  void SaveObject(MemoryStream& stream, std::string_view typeName, std::string_view objectName,
                  std::string_view variableName) override;
  bool LoadObject(MemoryStream& stream, std::string_view typeName, std::string_view objectName,
                  std::string_view variableName) override;

  void DeclareSystemVariables();
  // The payload's pieces, walked once for saving and loading.
  void SyncPieces(Serializer& s);
  // Steps of Step.
  void ProcessInput(const std::optional<SystemKeyTrigger>& trigger);
  void DriveReadModes();
  int32_t AdvanceTime(int32_t elapsedMs);
  void RunPieces();
  void ExecutePieceGuarded();
  std::string_view WaitCursorLabel() const;
  // Acts on the current routine's wait kind; a finished wait becomes kind 0.
  void CheckWait();
  void Resume(TScriptRoutine& routine);
  // Catch-up time of an ended wait, added to the next step's elapsed time.
  void AddCatchUp(int32_t ms);
  void CallStopHandler();
  bool SoundPlaying(int32_t channel) const;
  int32_t SoundPositionMs(int32_t channel) const;
  void ClickDuringWait(int x, int y);
  void JumpOnClick(TScriptRoutine& routine, bool fastRun);
  void EndButtonWait(TNaxObjectDataCustom* button);
  // Dispatch.
  bool ConfirmTextOutsideCommand(std::string_view piece);
  bool Dispatch(const CommandPiece& line);
  bool ExecuteOnScopeObjects(const CommandPiece& line);
  // Read-text tracking.
  void LineEntered(std::string_view fileAndLabel, int32_t offset);
  bool PositionAlreadyRead() const;
  // Runs to a line.
  void CheckDebugRunTarget();
  void EndDebugRun();

  const DataLookup& data_;
  ErrorLog& log_;
  ScriptFallbacks fallbacks_;
  ScriptCollaborators collaborators_;
  TNaxReader reader_;
  TNaxCalculation calculation_;
  // Command pieces split once, by their text.
  PreparedTexts<CommandPiece> pieces_;
  TScriptThread thread_;
  TNaxObjectManager objects_;
  ObjectTypeRegistry types_;
  TNaxPath pathList_;
  TNaxTextDialog textDialog_;
  std::vector<std::unique_ptr<CommandCatalogue>> catalogues_;
  ScriptStateRecord state_ = ScriptStateRecord::AfterReset();
  SessionState session_;

  uint8_t request_ = 0;
  std::string requestLabel_;
  bool framesUnlimited_ = false;
  int32_t holdSteps_ = 0;
  int32_t freezeSteps_ = 0;
  int32_t catchUp_ = 0;  // ms added to the next step's elapsed time
  int32_t clickCooldown_ = 0;
  int32_t autoReadDelay_ = 0;
  std::string noticeLabel_;
  std::function<void()> afterPiece_;
  DebugRun debugRun_;
  bool selectionSaveExists_ = false;
  int32_t selectionSaveQueries_ = 0;
};

}  // namespace nax
