/*
 * Runs one interpreter. Construction wires the reader's line callback, the evaluator's object
 * callbacks and the path list's existence test back into this object, and registers the built-in
 * catalogues in dispatch order. Init needs the save folder and, under a parent, adopts its shared
 * store before Reset. Each Step clears the last request and turns system keys and input into
 * requests. It lets AdvanceTime settle the elapsed time, advances the display parts only when time
 * passed, then lets RunPieces execute or wait. Objects, paths and the stage come from the root
 * while state_.sharedObjects is set.
 */
#include "script/interpreter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "data/data_lookup.h"
#include "engine/error_log.h"
#include "engine/system_dialogs.h"
#include "graphics/core/rounding.h"
#include "platform/files.h"
#include "script/control_flow.h"
#include "script/core_object_commands.h"
#include "script/general_commands.h"
#include "script/jumps.h"
#include "text/encoding.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

// The running time stops here instead of wrapping.
constexpr int32_t kRunningTimeLimit = 0x0FFFFFFF;

bool CountsDown(WaitKind kind) {
  // These two hold an absolute target (a running time, a channel position), not a delay.
  return kind != WaitKind::kTime && kind != WaitKind::kSoundTime;
}

}  // namespace

// fallbacks_ is declared before collaborators_, so it already exists when Complete fills in
// missing collaborators; that member order must stay.
TNaxScript::TNaxScript(const DataLookup& data, ErrorLog& log,
                       const ScriptCollaborators& collaborators)
    : data_(data),
      log_(log),
      collaborators_(fallbacks_.Complete(collaborators)),
      reader_(data, log),
      calculation_(log) {
  reader_.SetRegExp(collaborators_.regexp);
  reader_.SetLineRewriter(collaborators_.lineRewriter);
  reader_.lineEntered = [this](std::string_view fileAndLabel, int32_t offset) {
    LineEntered(fileAndLabel, offset);
  };
  calculation_.SetObjectCallbacks(this);
  // The test holds data by reference, so the lookup must outlive the interpreter.
  pathList_.SetExistsTest(
      [&data](const std::string& name) { return !data.ResolveGameData(name).empty(); });
  InstallCoreObjectCommands(types_);
  // Push order is dispatch order; AddCatalogue appends after these four.
  catalogues_.push_back(MakeLabelLines());
  catalogues_.push_back(MakeControlFlowCommands());
  catalogues_.push_back(MakeJumpCommands());
  catalogues_.push_back(MakeGeneralCommands());
}

TNaxScript::~TNaxScript() = default;

bool TNaxScript::Init() {
  if (!collaborators_.files || !collaborators_.files->CreateFolder(kSaveFolder)) {
    collaborators_.dialogs->MessageBox1FromTable("SaveDirectoryERROR");
    return false;
  }
  if (TNaxScript* parent = collaborators_.parent) {
    // Taken before Reset, which clears the global and local stores but not the shared one, so the
    // parent's shared variables survive.
    calculation_.ReplaceStore(StoreId::kShared, &parent->calculation_.Store(StoreId::kShared));
  }
  Reset();
  return true;
}

void TNaxScript::Reset() {
  EndDebugRun();
  clickCooldown_ = 0;
  SelectionSaveExists(true);
  collaborators_.input->Reset();
  calculation_.ClearStore(StoreId::kGlobal);
  calculation_.ClearStore(StoreId::kLocal);
  objects_.Clear();
  DeclareSystemVariables();
  reader_.Reset();
  reader_.ResetReplacements();
  pathList_.Clear();
  collaborators_.stage->Reset();
  collaborators_.overlays->Reset();
  collaborators_.systemKeys->Clear();
  thread_.Restart();
  ClearReadMode();
  state_ = ScriptStateRecord::AfterReset();
  session_ = SessionState{};
  autoReadDelay_ = 0;
  catchUp_ = 0;
  holdSteps_ = 0;
  freezeSteps_ = 0;
  noticeLabel_.clear();
  collaborators_.stage->ResetCells();
  Compose(RowParity::kEvery, true, kNoLayerLimit);
}

// ---- The step ----

void TNaxScript::Step(int32_t elapsedMs, bool processInput) {
  // A request lives for one step only: the controller must read it before the next Step clears it.
  request_ = 0;
  requestLabel_.clear();
  if (state_.readMode == ReadMode::kWindowHidden) processInput = false;
  collaborators_.input->ApplySettings(state_.cursorHideDelay, state_.cursorShown);
  objects_.SetNavigationWeights(state_.navigationWeightA, state_.navigationWeightB);
  framesUnlimited_ =
      state_.readMode == ReadMode::kSkip || state_.readMode == ReadMode::kSkipReadText;
  if (debugRun_.active) {
    collaborators_.overlays->AdvanceSceneSkip(elapsedMs);
    framesUnlimited_ = true;
  }
  if (clickCooldown_ > 0) --clickCooldown_;
  const std::optional<SystemKeyTrigger> trigger = PollSystemKey();
  if (trigger) {
    requestLabel_ = trigger->label;
    if (state_.readMode != ReadMode::kNormal) ClearReadMode();
  }
  if (processInput) ProcessInput(trigger);
  DriveReadModes();

  const int32_t elapsed = AdvanceTime(elapsedMs);
  // With no elapsed time (a frozen step without catch-up), the camera, overlays, objects and
  // compositor stand still, and the notice label is kept.
  if (elapsed > 0) {
    UpdateSystemButtons();
    collaborators_.stage->AdvanceCamera(elapsed);
    objects_.SetOffset(collaborators_.stage->CameraOffset());
    collaborators_.overlays->Advance(elapsed, WaitCursorLabel(), noticeLabel_);
    noticeLabel_.clear();
    objects_.Advance(state_.selectionMask, elapsed, kDisplayKinds);
    collaborators_.stage->AdvanceCompositor(elapsed);
  }
  autoReadDelay_ = std::max(0, autoReadDelay_ - elapsed);
  RunPieces();
  if (framesUnlimited_) autoReadDelay_ = 0;
}

// The running time, the hold and freeze counters, the catch-up time and the current wait's
// timers; returns the elapsed time the rest of the step works with.
int32_t TNaxScript::AdvanceTime(int32_t elapsedMs) {
  int32_t elapsed = std::max(elapsedMs, 0);
  // The running time takes the real elapsed time, frozen or not.
  state_.runningTime = std::min(SaturatedAdd(state_.runningTime, elapsed), kRunningTimeLimit);
  if (holdSteps_ > 0) --holdSteps_;
  if (freezeSteps_ > 0) --freezeSteps_;
  // Decrementing first makes a count of 2 act on exactly one step. FreezeOneStep in step N sets 2;
  // step N+1 drops to 1 and gets no time; step N+2 drops to 0 and runs normally. Yield's hold
  // works the same way in RunPieces.
  if (freezeSteps_ > 0) elapsed = 0;
  // Catch-up from ended waits is added even to a frozen step.
  elapsed = std::max(SaturatedAdd(elapsed, catchUp_), 0);
  catchUp_ = 0;
  TScriptRoutine& routine = thread_.Current();
  if (routine.waitTimer > 0 && CountsDown(routine.waitKind)) {
    routine.waitTimer = std::max(0, routine.waitTimer - elapsed);
    routine.catchUp = std::max(0, SaturatedAdd(routine.catchUp, -elapsed));
  }
  return elapsed;
}

void TNaxScript::RunPieces() {
  for (int64_t i = 0;; ++i) {
    if (debugRun_.active) CheckDebugRunTarget();
    // A budget of zero or less still runs one piece per step.
    const int64_t limit =
        debugRun_.active ? int64_t{kDebugRunPieceLimit} + 1 : std::max(state_.pieceBudget, 1);
    // A hold from Yield, or any request raised by a piece, ends this step's run.
    if (i >= limit || holdSteps_ > 0 || request_ != 0) break;
    if (thread_.Current().waitKind == WaitKind::kRunning) {
      ExecutePieceGuarded();
    } else {
      CheckWait();
    }
    if (afterPiece_) {
      // Taken out before it is called, so the action may set a new one for a later piece; the step
      // ends after it.
      std::exchange(afterPiece_, nullptr)();
      break;
    }
    const WaitKind kind = thread_.Current().waitKind;
    // Only a running or resuming routine goes on to the next piece in this step.
    if (kind != WaitKind::kRunning && kind != WaitKind::kResume) break;
    if (log_.ScriptErrorFlag()) break;
  }
}

// What a script asks for is bounded where it is made; should a piece still exhaust memory,
// it is a script error like any other and the engine goes on.
void TNaxScript::ExecutePieceGuarded() {
  try {
    ExecutePiece(reader_.NextPiece());
  } catch (const std::bad_alloc&) {
    ScriptError("メモリが足りません"_sj);
  }
}

std::string_view TNaxScript::WaitCursorLabel() const {
  const TScriptRoutine& routine = thread_.Current();
  const ReadMode mode = state_.readMode;
  const bool normal = mode == ReadMode::kNormal;
  const bool autoRead = mode == ReadMode::kAutoRead;
  // kButton names its label in every read mode; the others only in normal reading or, for clicks
  // and pages, auto reading.
  switch (routine.waitKind) {
    case WaitKind::kWait:
      if (normal) return "*OnWait";
      break;
    case WaitKind::kClick:
      if (routine.waitTimer < 0 && normal) return "*OnClick";
      if (routine.waitTimer < 0 && autoRead) return "*OnAuto";
      break;
    case WaitKind::kMessageTyping:
      if (normal) return "*OnMessage";
      break;
    case WaitKind::kMessagePage:
      if (normal) return "*OnScroll";
      if (autoRead) return "*OnAuto";
      break;
    case WaitKind::kButton:
      return "*OnButton";
    case WaitKind::kSoundEnd:
      if (normal) return "*OnWave";
      break;
    default:
      break;
  }
  return "*Default";
}

void TNaxScript::Yield() {
  // With unlimited frames nothing is held, so skipping keeps executing.
  if (!framesUnlimited_) holdSteps_ = 2;
}

// ---- The frame ----

void TNaxScript::Compose(RowParity rows, bool overlays, int32_t layerLimit) {
  ScriptStage* stage = collaborators_.stage;
  // During a run to a line only the scene-skip image is drawn, and the layer limit is ignored.
  if (debugRun_.active) {
    collaborators_.overlays->DrawSceneSkip(stage->Cells());
    stage->BuildFrame(rows, kNoLayerLimit);
    return;
  }
  // A hidden window drops the overlays even when asked for; the flag also goes to the objects'
  // Draw.
  if (state_.readMode == ReadMode::kWindowHidden) overlays = false;
  if (overlays) collaborators_.overlays->Draw(stage->Cells());
  objects_.Draw(stage->Cells(), state_.outputMask, kDisplayKinds, overlays);
  stage->BuildFrame(rows, layerLimit);
}

// ---- Services for commands ----

ScriptValue TNaxScript::Evaluate(std::string_view expression) {
  return calculation_.Evaluate(expression, Scope());
}

void TNaxScript::ScriptError(std::string_view message, std::string_view subject) {
  std::string line(message);
  line += subject;
  log_.ScriptError(line);
}

std::string TNaxScript::LabelArgument(std::string_view argument) {
  const std::string_view trimmed = text::Trim(argument);
  // An "@@" label is returned trimmed as written; any other text is evaluated and its text result
  // used.
  if (trimmed.starts_with("@@")) return std::string(trimmed);
  return Evaluate(trimmed).text;
}

ScriptPosition TNaxScript::ReaderPosition() const {
  return {reader_.FileName(), reader_.CurrentLabelName(), reader_.LineInLabel(), reader_.Column()};
}

TNaxObjectManager& TNaxScript::CommandObjects() {
  return state_.sharedObjects ? Root().objects_ : objects_;
}

void TNaxScript::ResetCellDrawing() { collaborators_.stage->ResetCells(); }

TNaxPath& TNaxScript::PathList() { return state_.sharedObjects ? Root().pathList_ : pathList_; }

ScriptStage& TNaxScript::Stage() {
  return *(state_.sharedObjects ? Root() : *this).collaborators_.stage;
}

void TNaxScript::AddCatalogue(std::unique_ptr<CommandCatalogue> catalogue) {
  // A null catalogue is ignored.
  if (catalogue) catalogues_.push_back(std::move(catalogue));
}

}  // namespace nax
