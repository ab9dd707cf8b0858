#include "script/interpreter.h"

#include <algorithm>
#include <new>

#include "data/data_lookup.h"
#include "platform/files.h"
#include "script/core_commands.h"
#include "script/general_commands.h"
#include "shell/error_log.h"
#include "shell/system_dialogs.h"
#include "text/encoding.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr int32_t kRunningTimeLimit = 0x0FFFFFFF;
constexpr uint32_t kClearedScreen = 0xFF000000;

int32_t SaturatedSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

bool CountsDown(WaitKind kind) {
  // These two hold an absolute target (a running time, a channel position), not a delay.
  return kind != WaitKind::kTime && kind != WaitKind::kSoundTime;
}

}  // namespace

TNaxScript::TNaxScript(const DataLookup& data, ErrorLog& log, const ScriptServices& services)
    : log_(log), services_(services), reader_(data, log), calculation_(log) {
  reader_.SetRegExp(services.regexp);
  reader_.SetLineRewriter(services.lineRewriter);
  reader_.lineEntered = [this](const std::string& fileAndLabel, int32_t offset) {
    LineEntered(fileAndLabel, offset);
  };
  calculation_.SetObjectCallbacks(this);
  pathList_.SetExistsTest(
      [&data](const std::string& name) { return !data.ResolveGameData(name).empty(); });
  catalogues_.push_back(MakeLabelLines());
  catalogues_.push_back(MakeControlFlowCommands());
  catalogues_.push_back(MakeJumpCommands());
  catalogues_.push_back(MakeGeneralCommands());
  screen_.SetSize(services.screenWidth, services.screenHeight);
}

TNaxScript::~TNaxScript() = default;

bool TNaxScript::Init() {
  if (!services_.files || !services_.files->CreateFolder(kSaveFolder)) {
    if (services_.dialogs) services_.dialogs->MessageBox1FromTable("SaveDirectoryERROR");
    return false;
  }
  if (TNaxScript* parent = services_.parent) {
    calculation_.ReplaceStore(StoreId::kShared, &parent->calculation_.Store(StoreId::kShared));
  }
  Reset();
  return true;
}

void TNaxScript::Reset() {
  EndDebugRun();
  clickCooldown_ = 0;
  SelectionSaveExists(true);
  if (services_.input) services_.input->Reset();
  calculation_.ClearStore(StoreId::kGlobal);
  calculation_.ClearStore(StoreId::kLocal);
  objects_.Clear();
  DeclareSystemVariables();
  reader_.Reset();
  reader_.ResetReplacements();
  pathList_.Clear();
  if (services_.stage) services_.stage->Reset();
  if (services_.systemKeys) services_.systemKeys->Clear();
  thread_.Restart();
  ClearReadMode();
  state_ = ScriptStateRecord::AfterReset();
  autoReadDelay_ = 0;
  catchUp_ = 0;
  holdSteps_ = 0;
  freezeSteps_ = 0;
  noticeLabel_.clear();
  if (services_.stage) services_.stage->ResetCells();
  Compose(false, true, kNoLayerLimit);
}

// ---- The step ----

void TNaxScript::Step(int32_t elapsedMs, bool processInput) {
  request_ = 0;
  requestLabel_.clear();
  if (state_.readMode == ReadMode::kWindowHidden) processInput = false;
  if (services_.input) services_.input->ApplySettings(state_.cursorHideDelay, state_.cursorShown);
  objects_.SetNavigationWeights(state_.navigationWeightA, state_.navigationWeightB);
  framesUnlimited_ =
      state_.readMode == ReadMode::kSkip || state_.readMode == ReadMode::kSkipReadText;
  if (debugRun_.active) {
    if (services_.stage) services_.stage->AdvanceSceneSkip(elapsedMs);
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
  if (elapsed > 0) {
    UpdateSystemButtons();
    if (ScriptStage* stage = services_.stage) {
      stage->AdvanceOverlays(elapsed, WaitCursorLabel(), noticeLabel_);
      objects_.SetOffset(stage->CameraOffset());
    }
    noticeLabel_.clear();
    objects_.Advance(state_.selectionMask, elapsed, kDisplayKinds);
    if (services_.stage) services_.stage->AdvanceCompositor(elapsed);
  }
  autoReadDelay_ = std::max(0, autoReadDelay_ - elapsed);
  RunPieces();
  if (framesUnlimited_) autoReadDelay_ = 0;
}

// The running time, the hold and freeze counters, the catch-up time and the current wait's
// timers; returns the elapsed time the rest of the step works with.
int32_t TNaxScript::AdvanceTime(int32_t elapsedMs) {
  int32_t elapsed = std::max(elapsedMs, 0);
  state_.runningTime = std::min(SaturatedSum(state_.runningTime, elapsed), kRunningTimeLimit);
  if (holdSteps_ > 0) --holdSteps_;
  if (freezeSteps_ > 0) --freezeSteps_;
  if (freezeSteps_ > 0) elapsed = 0;
  elapsed = std::max(SaturatedSum(elapsed, catchUp_), 0);
  catchUp_ = 0;
  TScriptRoutine& routine = thread_.Current();
  if (routine.waitTimer > 0 && CountsDown(routine.waitKind)) {
    routine.waitTimer = std::max(0, routine.waitTimer - elapsed);
    routine.catchUp = std::max(0, SaturatedSum(routine.catchUp, -elapsed));
  }
  return elapsed;
}

void TNaxScript::RunPieces() {
  for (int64_t i = 0;; ++i) {
    if (debugRun_.active) CheckDebugRunTarget();
    const int64_t limit =
        debugRun_.active ? int64_t{kDebugRunPieceLimit} + 1 : std::max(state_.pieceBudget, 1);
    if (i >= limit || holdSteps_ > 0 || request_ != 0) break;
    if (thread_.Current().waitKind == WaitKind::kRunning) {
      ExecutePieceGuarded();
    } else {
      CheckWait();
    }
    const WaitKind kind = thread_.Current().waitKind;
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
  if (!framesUnlimited_) holdSteps_ = 2;
}

// ---- The frame ----

void TNaxScript::Compose(bool interlace, bool overlays, int32_t layerLimit) {
  ScriptStage* stage = services_.stage;
  if (!stage) {
    ClearScreen();
    return;
  }
  if (debugRun_.active) {
    stage->DrawSceneSkip(screen_);
    return;
  }
  if (state_.readMode == ReadMode::kWindowHidden) overlays = false;
  if (overlays) stage->DrawOverlays();
  objects_.Draw(stage->Cells(), state_.outputMask, kDisplayKinds, overlays);
  stage->BuildFrame(screen_, interlace, layerLimit);
}

void TNaxScript::ClearScreen() {
  if (!screen_.Empty()) screen_.FillRect({0, 0, screen_.Width(), screen_.Height()}, kClearedScreen);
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
  if (trimmed.starts_with("@@")) return std::string(trimmed);
  return Evaluate(trimmed).text;
}

ScriptPosition TNaxScript::ReaderPosition() const {
  return {reader_.FileName(), reader_.CurrentLabelName(), reader_.LineInLabel(), reader_.Column()};
}

TNaxObjectManager& TNaxScript::CommandObjects() {
  return state_.sharedObjects ? Root().objects_ : objects_;
}

TNaxPath& TNaxScript::PathList() { return state_.sharedObjects ? Root().pathList_ : pathList_; }

void TNaxScript::AddCatalogue(std::unique_ptr<CommandCatalogue> catalogue) {
  if (catalogue) catalogues_.push_back(std::move(catalogue));
}

}  // namespace nax
