/*
 * Runs the engine frame by frame and turns interpreter requests into modes and actions. Setup
 * builds the sound objects, then the game interpreter with its saves, then the system interpreter
 * with the game one as parent. FrameStep paces the frame, checks whether it may run, runs the
 * current mode's handler, shows any debugger stop state and updates the caption. After each
 * interpreter step, ActOnRequest reads the request the script raised: a request that carries a
 * label starts the system thread at that label in "SysStartUp.s", except for the four codes
 * NeverRedirected names. The destructor frees things in an order that keeps each user alive no
 * longer than what it borrows.
 */
#include "shell/engine_controller.h"

#include <algorithm>

#include "engine/font_list.h"
#include "engine/name_value_file.h"
#include "engine/voice_list.h"
#include "platform/diagnostics.h"
#include "script/data_objects/data_objects.h"
#include "script/display_objects/display_objects.h"
#include "script/engine_state_commands.h"
#include "script/scene_objects/scene_objects.h"
#include "services/backlog_objects.h"
#include "services/input_objects.h"
#include "services/save_commands.h"
#include "shell/apply_fonts.h"
#include "shell/display_mode.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr std::string_view kStartUpScript = "StartUp.s";
constexpr std::string_view kSystemStartUpScript = "SysStartUp.s";
// The caption is rewritten once more than this many milliseconds of frames have built up.
constexpr uint32_t kCaptionRefreshMs = 1000;

// These codes are acted on directly even when the script gave a label with them; every other code
// with a label becomes a system-thread jump instead.
bool NeverRedirected(uint8_t code) {
  return code == request::kReset || code == request::kSystemThread ||
         code == request::kGameThread || code == request::kDebugStop;
}

// "\go,"<label>","<file>"": a label with a quote or a backslash could end the quoted
// argument and add commands of its own, so such a label is refused.
std::optional<std::string> GoLine(std::string_view label, std::string_view file) {
  // Only single-byte characters are tested, so a byte inside a multi-byte character that happens
  // to equal a quote or backslash does not refuse the label.
  for (size_t pos = 0; pos < label.size(); pos = text::NextChar(label, pos)) {
    if (text::CharLength(label, pos) == 1 && (label[pos] == '"' || label[pos] == '\\')) {
      return std::nullopt;
    }
  }
  // For example label "*menu" and file "SysStartUp.s" give \go,"*menu","SysStartUp.s".
  return "\\go,\"" + std::string(label) + "\",\"" + std::string(file) + "\"";
}

// Groups 0, 1 and 2 (music, voice, effects): the player's volume times the game's
// multiplier over 256, or 0 when muted.
std::array<int, 3> PlayerGroupVolumes(const TSystemData& data) {
  const PlayerSettings& player = data.settings;
  const auto level = [](int32_t volume, int32_t multiplier, int32_t mute) {
    // The product is taken in 64 bits so a large volume times a large multiplier cannot overflow;
    // for example volume 200 with multiplier 128 gives 200*128/256 = 100.
    return mute == 1 ? 0 : int(int64_t(volume) * multiplier / 256);
  };
  return {level(player.bgmVolume, data.game.mulBGMVolume, player.bgmMute),
          level(player.voiceVolume, data.game.mulVOICEVolume, player.voiceMute),
          level(player.seVolume, data.game.mulSEVolume, player.seMute)};
}

// What display objects are made with.
ImageServices ImageServicesOf(Engine& engine, AnimationSound& sound) {
  return {{engine.embeddedImages, engine.embeddedSounds, engine.sharedRandom, &sound,
           engine.settings.settings.messageAlpha},
          engine.data,
          engine.random};
}

}  // namespace

// Only wires references and the input objects; sound, stages and interpreters exist only after
// Setup.
TNaxSystem::TNaxSystem(Engine& engine, bool debug)
    : engine_(engine),
      platform_(engine.platform),
      debug_(debug),
      pacer_(engine.platform.clock()),
      input_(engine.platform.input(), engine.platform.display(), engine.platform.clock()),
      gameKeys_(input_),
      systemKeys_(input_) {}

TNaxSystem::~TNaxSystem() {
  // The data lookup's hooks are cleared before anything is freed, so no lookup made during
  // teardown reaches this object.
  engine_.data.OnDataExists = nullptr;
  engine_.data.OnDataLoad = nullptr;
  systemScript_.reset();
  // System data is written only when the game interpreter was built; saves_ always exists
  // alongside it, because Setup drops saves_ when that interpreter fails.
  if (gameScript_) saves_->SaveSystemData(TNaxGameSaves::kSystemDataFile);
  // The saves are built on the game interpreter, so they go before it.
  saves_.reset();
  gameScript_.reset();
  // The stages' and overlays' animations play on the sound channels until they go.
  systemOverlays_.reset();
  systemStage_.reset();
  gameOverlays_.reset();
  gameStage_.reset();
  // The animation and script sound wrappers are built on sound_, so both go before it.
  animationSound_.reset();
  scriptSound_.reset();
  sound_.reset();
}

// A null parent builds the game interpreter and, with it, saves_; any other parent builds the
// system interpreter. The stage and overlays go into the caller's pointers so their owner outlives
// the interpreter.
std::unique_ptr<TNaxScript> TNaxSystem::MakeInterpreter(TNaxScript* parent, TNaxSystemKey& keys,
                                                        std::unique_ptr<CompositorStage>& stage,
                                                        std::unique_ptr<OverlayImages>& overlays) {
  ScriptCollaborators collaborators;
  collaborators.files = &platform_.files();
  collaborators.dialogs = &engine_.dialogs;
  collaborators.messages = &engine_.messages;
  collaborators.systemData = &engine_.settings;
  collaborators.clock = &platform_.clock();
  collaborators.parent = parent;
  collaborators.readLog = &readLog_;
  collaborators.fileLog = &fileLog_;
  collaborators.fileLogWatch = &fileLogWatch_;
  collaborators.backlog = &backlog_;
  collaborators.movie = &movie_;
  collaborators.regexp = &engine_.regexp;
  collaborators.lineRewriter = &engine_.lineRewriter;
  collaborators.input = &input_;
  collaborators.systemKeys = &keys;
  collaborators.sound = scriptSound_.get();
  collaborators.screenWidth = engine_.settings.game.screenWidth;
  collaborators.screenHeight = engine_.settings.game.screenHeight;
  collaborators.random = &engine_.random;
  collaborators.sharedRandom = &engine_.sharedRandom;
  // The stage exists before the interpreter because the collaborators must carry its pointer into
  // the interpreter's constructor.
  stage = std::make_unique<CompositorStage>(ImageServicesOf(engine_, *animationSound_),
                                            collaborators.screenWidth, collaborators.screenHeight);
  collaborators.stage = stage.get();
  overlays = std::make_unique<OverlayImages>(ImageServicesOf(engine_, *animationSound_));
  collaborators.overlays = overlays.get();
  auto script = std::make_unique<TNaxScript>(engine_.data, engine_.errors, collaborators);
  // The stage composes through the interpreter that draws on it.
  stage->SetComposeHook([raw = script.get()](RowParity rows, bool overlays, int32_t limit) {
    raw->Compose(rows, overlays, limit);
  });
  // saves_ is made before InstallObjectClasses, which installs save commands from *saves_; the
  // system interpreter, made later, gets the same game saves.
  if (!parent) {
    const GameDefinition& game = engine_.settings.game;
    saves_ = std::make_unique<TNaxGameSaves>(
        *script, GameSaveServices{platform_.files(), engine_.dialogs, engine_.messages,
                                  platform_.clock(), backlog_, readLog_, fileLog_,
                                  uint32_t(game.codeKey), game.thumWidth, game.thumHeight});
  }
  InstallObjectClasses(*script, keys, parent != nullptr, *overlays);
  script->PathList().SetFileLog(
      [this](const std::string& name) { fileLogWatch_.Count(fileLog_, name); });
  // Init's reset already creates the built-in objects through the factories.
  if (!script->Init()) return nullptr;
  return script;
}

// Every subsystem's object classes and command families, in one place.
void TNaxSystem::InstallObjectClasses(TNaxScript& script, TNaxSystemKey& keys, bool systemThread,
                                      OverlayImages& overlays) {
  ObjectTypeRegistry& types = script.Types();
  // The system thread's input commands also receive the game's keys; the game thread's get none.
  InstallInputCommands(types, input_, keys, systemThread ? &gameKeys_ : nullptr);
  InstallEngineStateCommands(
      types, {engine_.settings, engine_.defaults, readLog_, fileLog_, fileLogWatch_});
  types.SetHandler(object_type::kLog, MakeBacklogCommands(backlog_));
  InstallDisplayObjectCommands(
      types, {ImageServicesOf(engine_, *animationSound_), script.Objects().DeferFlag(), overlays,
              engine_.fonts, engine_.settings, script, &input_, sound_.get(), &backlogLog_});
  InstallSceneObjects(types, *sound_, movie_);
  InstallDataObjects(types, {engine_.data, platform_.files(), platform_.dialogs(),
                             platform_.clipboard(), engine_.dialogs, platform_.IsHeadless()});
  InstallSaveCommands(types, *saves_);
}

bool TNaxSystem::Setup() {
  RegisterVirtualFiles();
  // Without the file the shared random source keeps its current table.
  if (auto table = engine_.data.LoadGameData("system\\etc\\RandomTable.dat")) {
    engine_.sharedRandom.Replace(table->Bytes());
  }
  // Debug data (the external editor's program and template) is read only with --debug.
  if (debug_) ReadDebugData(debugData_, platform_.files());
  if (auto voices = engine_.data.LoadGameData(kVoiceListFile)) {
    ReadVoiceList(engine_.settings, voices->View());
  }
  platform::Clock& clock = platform_.clock();
  // sound_ must exist before ApplySettings, which sets its group volumes, and before the
  // interpreters, whose collaborators and display objects use it.
  sound_ = std::make_unique<TSound>(
      platform_.audio(), engine_.data, [&clock] { return uint32_t(clock.NowMs()); },
      engine_.settings.settings.streamLength);
  sound_->SetForceDirectSound(engine_.settings.settings.forceDirectSoundMode != 0);
  scriptSound_ = std::make_unique<TSoundScriptSound>(*sound_);
  animationSound_ = std::make_unique<AnimationSoundChannels>(*sound_);
  // The font list has to be read before ApplySettings, which fits the engine fonts from it.
  if (auto list = engine_.data.LoadGameData(kFontListFile)) {
    ReadFontList(engine_.settings, list->View(), platform_.fonts().Families());
  }
  ApplySettings();
  gameScript_ = MakeInterpreter(nullptr, gameKeys_, gameStage_, gameOverlays_);
  if (!gameScript_) {
    // Drops the saves that MakeInterpreter created for the failed interpreter.
    saves_.reset();
    return false;
  }
  // System data is loaded once the saves exist and before the system interpreter is built.
  saves_->LoadSystemDataAtStart();
  systemScript_ = MakeInterpreter(gameScript_.get(), systemKeys_, systemStage_, systemOverlays_);
  if (!systemScript_) return false;
  // Idle until Start, which resets into the game thread.
  SetMode(EngineMode::kIdle);
  active_ = true;
  captionTime_ = 0;
  averageWork_ = 0;
  initialised_ = true;
  return true;
}

void TNaxSystem::Start() {
  input_.Reset();
  Reset();
  // GoLine never refuses this constant label, so dereferencing its result is sound.
  gameScript_->RunLine(*GoLine("@@top", kStartUpScript));
}

bool TNaxSystem::Reset() {
  // Reactivating first re-enables sound before the channels are cleared.
  SetActive(true);
  sound_->ClearAll();
  engine_.errors.ClearErrors();
  backlog_.Clear();
  systemScript_->Reset();
  gameScript_->Reset();
  // The mode is set before the jump so the jump runs as the game thread.
  SetMode(EngineMode::kGameThread);
  bool jumped = gameScript_->RunLine(*GoLine("@@reset", kStartUpScript));
  // The stop state, error report and overlay are cleared after the jump, so a stop or error from
  // an earlier run no longer shows.
  stopState_ = StopState::kRunning;
  errorsReported_ = false;
  overlay_.clear();
  platform_.display().SetOverlay({});
  return jumped;
}

void TNaxSystem::SetMode(EngineMode mode, int32_t param) {
  mode_ = mode;
  // modeFrames_ counts frames since the last mode change; param carries, for example, the settings
  // page (-1, 1 or 2).
  modeFrames_ = 0;
  modeParam_ = param;
}

TNaxScript& TNaxSystem::CurrentScript() {
  // Every mode but the system thread, including the confirmations and screens, works on the game
  // interpreter.
  return mode_ == EngineMode::kSystemThread ? *systemScript_ : *gameScript_;
}

// ---- The frame ----

std::optional<EngineMode> TNaxSystem::FrameStep() {
  const uint32_t elapsed =
      pacer_.Pace(engine_.settings.settings.fpsLimit, CurrentScript().FramesUnlimited());
  // Zero from the pacer means no frame is due yet.
  if (elapsed == 0) return std::nullopt;
  // A raised script-error flag switches to the error screen even on a frame the gate then skips.
  if (engine_.errors.ScriptErrorFlag()) stopState_ = StopState::kScriptError;
  if (!RunsThisFrame()) return std::nullopt;
  ++framesRun_;
  // Flipping on every frame that runs makes interlaced rows alternate between frames.
  interlaceParity_ ^= 1;
  RunModeHandler(elapsed);
  ShowStopState(elapsed);
  // The mode is read after the handlers, so a frame that asked to exit returns kExit.
  const EngineMode result = mode_;
  ++modeFrames_;
  // Work time is the time from the frame's start to now.
  UpdateCaption(elapsed, platform_.clock().NowMs() - pacer_.FrameStart());
  return result;
}

bool TNaxSystem::RunsThisFrame() {
  const bool windowActive = platform_.display().State().active;
  // In the settings mode or any stop state, an inactive window pauses the frame.
  if ((mode_ == EngineMode::kSettings || stopState_ != StopState::kRunning) && !windowActive) {
    return false;
  }
  // A digit hot key acted on this frame takes the whole frame.
  if (windowActive && debug_ && HandleDebugHotKeys()) return false;
  return active_;
}

void TNaxSystem::RunModeHandler(uint32_t elapsedMs) {
  switch (mode_) {
    case EngineMode::kIdle:
      return;
    case EngineMode::kExitConfirm:
      return AskToExit(elapsedMs);
    case EngineMode::kExit:
      return Exit(elapsedMs);
    case EngineMode::kResetConfirm:
      return AskToReset(elapsedMs);
    case EngineMode::kGameThread:
    case EngineMode::kSystemThread:
      return RunInterpreter(elapsedMs);
    case EngineMode::kMenu:
    case EngineMode::kBacklog:
    case EngineMode::kSaveScreen:
    case EngineMode::kLoadScreen:
    case EngineMode::kSettings:
      // All five built-in screens share one handler, which reports them as missing.
      return ScreenNotAvailable(elapsedMs);
  }
}

void TNaxSystem::RunInterpreter(uint32_t elapsedMs) {
  // While stopped, the interpreter advances only through the single step in ShowStopState.
  if (stopState_ != StopState::kRunning) return;
  RunInterpreterStep(elapsedMs);
}

void TNaxSystem::RunInterpreterStep(uint32_t elapsedMs) {
  input_.Update();
  TNaxScript& script = CurrentScript();
  script.Step(static_cast<int32_t>(elapsedMs), true);
  script.Compose(InterlacedRows(), true, TNaxScript::kNoLayerLimit);
  // A frame that raised a request is not presented; ActOnRequest may switch interpreters or modes
  // first.
  if (script.Request() == 0) Present(false);
  ActOnRequest(script);
}

void TNaxSystem::AskToExit(uint32_t) {
  Present(true);
  const bool yes = engine_.dialogs.MessageBox2FromTable("EXIT_Text", "EXIT_Yes", "EXIT_no") == 1;
  // A yes leaves kExit for FrameStep to return; if the program goes on, the next frame's Exit
  // falls back to idle.
  SetMode(yes ? EngineMode::kExit : EngineMode::kGameThread);
}

void TNaxSystem::Exit(uint32_t) {
  gameScript_->ClearReadMode();
  SetMode(EngineMode::kIdle);
}

void TNaxSystem::AskToReset(uint32_t) {
  Present(true);
  if (engine_.dialogs.MessageBox2FromTable("RESET_Text", "RESET_Yes", "RESET_no") == 1) Reset();
  // Either answer returns to the game thread; Reset sets it too.
  SetMode(EngineMode::kGameThread);
}

void TNaxSystem::ScreenNotAvailable(uint32_t) {
  // Indexed by mode minus kMenu: kMenu (7) gives "the system menu", kSettings (11) gives "the
  // settings dialog", so this order must follow the enum's values 7 to 11.
  static constexpr std::string_view kNames[] = {"the system menu", "the backlog", "the save screen",
                                                "the load screen", "the settings dialog"};
  gameScript_->FreezeOneStep();
  UnavailableService(kNames[static_cast<size_t>(mode_) - static_cast<size_t>(EngineMode::kMenu)]);
}

void TNaxSystem::ServiceNotAvailable(std::string_view what) {
  platform::ReportToDeveloper(std::string(what) + " is not available yet; the game goes on");
}

void TNaxSystem::QuickSave() {
  // An empty name means no quick-save slot; the game then goes back without a notice.
  const std::string file = saves_->NextQuickSaveFile(engine_.settings.game.quickSaveCount);
  const bool saved = !file.empty() && saves_->SaveGame(file, true);
  BackToGame(saved ? "*OnQuickSave" : "");
}

void TNaxSystem::SelectionLoad() {
  // With no selection save nothing happens and the mode stays as it was.
  if (!saves_->Exists(TNaxScript::kSelectionSaveFile)) return;
  if (engine_.dialogs.MessageBox2FromTable("SelectLoad_Text", "SelectLoad_Yes", "SelectLoad_no") !=
      1) {
    return;
  }
  const bool loaded = saves_->LoadGame(TNaxScript::kSelectionSaveFile);
  BackToGame(loaded ? "*OnSelectLoad" : "");
}

void TNaxSystem::BackToGame(std::string_view noticeLabel) {
  // A notice label is set only when the save or load succeeded.
  if (!noticeLabel.empty()) gameScript_->SetNoticeLabel(std::string(noticeLabel));
  SetMode(EngineMode::kGameThread);
  gameScript_->FreezeOneStep();
}

void TNaxSystem::UnavailableService(std::string_view what) {
  ServiceNotAvailable(what);
  SetMode(EngineMode::kGameThread);
}

// ---- Requests ----

void TNaxSystem::ActOnRequest(TNaxScript& script) {
  // Zero means the script raised no request this step.
  const uint8_t code = script.Request();
  if (code == 0) return;
  const std::string label = script.RequestLabel();
  // For example a menu request carrying "*menu" starts the system thread at "*menu" instead of
  // entering kMenu.
  if (!NeverRedirected(code) && !label.empty()) {
    OpenSystemScript(label);
    return;
  }
  switch (code) {
    case request::kExit:
      SetMode(EngineMode::kExit);
      break;
    case request::kExitConfirm:
      SetMode(EngineMode::kExitConfirm);
      break;
    case request::kMenu:
      SetMode(EngineMode::kMenu);
      break;
    case request::kBacklog:
      SetMode(EngineMode::kBacklog);
      break;
    case request::kFullScreen:
      ToggleFullScreen(engine_);
      break;
    case request::kApplySettings:
      ApplySettings();
      break;
    case request::kResetConfirm:
      SetMode(EngineMode::kResetConfirm);
      break;
    case request::kReset:
      Reset();
      break;
    case request::kSaveScreen:
      SetMode(EngineMode::kSaveScreen);
      break;
    case request::kLoadScreen:
      SetMode(EngineMode::kLoadScreen);
      break;
    case request::kSettings:
      SetMode(EngineMode::kSettings, -1);
      break;
    case request::kHideWindow:
    case request::kAutoRead:
    case request::kSkip:
    case request::kSkipReadText:
      // The four consecutive codes map in order to read modes 1 to 4, with kHideWindow giving 1.
      gameScript_->SetReadMode(static_cast<ReadMode>(code - request::kHideWindow + 1));
      SetMode(EngineMode::kGameThread);
      break;
    case request::kQuickSave:
      QuickSave();
      break;
    case request::kQuickLoad:
      UnavailableService("quick load");
      break;
    case request::kSelectionLoad:
      SelectionLoad();
      break;
    case request::kSettingsVolume:
      SetMode(EngineMode::kSettings, 1);
      break;
    case request::kSettingsVoice:
      SetMode(EngineMode::kSettings, 2);
      break;
    case request::kSceneReturn:
      UnavailableService("scene return");
      break;
    case request::kSystemThread:
      // Reached even with an empty label, since kSystemThread is never redirected above; the
      // result is ignored.
      StartSystemThread(label);
      break;
    case request::kGameThread:
      CloseSystemScript();
      break;
    case request::kMinimize:
      Minimise();
      break;
    case request::kDebugStop:
      // Outside debug mode the stop request is ignored.
      if (debug_) stopState_ = StopState::kStopped;
      break;
    default:
      break;
  }
}

bool TNaxSystem::OpenSystemScript(std::string_view label) {
  return !label.empty() && StartSystemThread(label);
}

bool TNaxSystem::StartSystemThread(std::string_view label) {
  std::optional<std::string> line = GoLine(label, kSystemStartUpScript);
  if (!line) return false;
  // The read mode is cleared on the interpreter that was current before the switch.
  CurrentScript().ClearReadMode();
  SetMode(EngineMode::kSystemThread);
  systemScript_->Reset();
  systemScript_->RunLine(*line);
  return true;
}

void TNaxSystem::CloseSystemScript() {
  systemScript_->Reset();
  // CurrentScript is read before the mode changes, so the read mode cleared here is that of the
  // interpreter current when the close was asked.
  CurrentScript().ClearReadMode();
  SetMode(EngineMode::kGameThread);
}

void TNaxSystem::Minimise() {
  // Leaving full screen first lets the FullScreen setting record a window.
  if (platform_.display().IsFullScreen()) ToggleFullScreen(engine_);
  platform_.display().Minimise();
}

void TNaxSystem::SetActive(bool active) {
  active_ = active;
  // sound_ is null before Setup, so only the flag changes then.
  if (sound_) sound_->Enable(active);
}

// The player's settings take effect: at start-up and whenever a script or the settings
// dialog asks (request 6).
void TNaxSystem::ApplySettings() {
  ApplyFonts(engine_.settings, engine_.fonts, engine_.data);
  sound_->SetPlayerGroupVolumes(PlayerGroupVolumes(engine_.settings));
  ApplyCacheLimits();
  // The display mode is reapplied only when the setting and the display disagree, so a settings
  // request does not reset the window needlessly.
  if ((engine_.settings.settings.fullScreen == 1) != platform_.display().IsFullScreen()) {
    ApplyDisplayMode(engine_);
  }
}

RowParity TNaxSystem::InterlacedRows() const {
  // With Interlace set to 1 only this frame's half of the rows; any other value draws every row.
  return engine_.settings.settings.interlace == 1 ? HalfFrame(interlaceParity_) : RowParity::kEvery;
}

// The image cache keeps CacheSize bytes of pictures nobody holds; the sound cache a sixth of
// that, at most 8 MB.
void TNaxSystem::ApplyCacheLimits() {
  constexpr size_t kLargestSoundCache = 0x800000;
  // A negative CacheSize counts as 0. For example 12 MB gives a 2 MB sound cache, while 60 MB
  // would give 10 MB and is held to 8 MB.
  const size_t bytes = size_t(std::max(engine_.settings.settings.cacheSize, 0));
  engine_.embeddedImages.SetLimit(bytes);
  engine_.embeddedSounds.SetLimit(std::min(bytes / 6, kLargestSoundCache));
}

CompositorStage& TNaxSystem::StageOf(const TNaxScript& script) const {
  // Any script other than the game interpreter maps to the system stage.
  return &script == gameScript_.get() ? *gameStage_ : *systemStage_;
}

// The compositor writes only the rows its last frame changed, so a frame after another
// compositor's is written whole.
void TNaxSystem::Present(bool full) {
  platform::Display& display = platform_.display();
  if (!display.IsOpen() || !SurfacesReady()) return;
  CompositorStage& stage = StageOf(CurrentScript());
  // A stage other than the last one presented is written whole.
  full = full || &stage != lastPresented_;
  stage.Compositor()->Present(display, full, full ? RowParity::kEvery : InterlacedRows());
  lastPresented_ = &stage;
}

// A device that lost its surfaces gets them back when the window is in front again; one
// that cannot ends the program.
bool TNaxSystem::SurfacesReady() {
  platform::Display& display = platform_.display();
  if (!display.SurfacesLost()) return true;
  // While the window is inactive the frame waits without exiting.
  if (!display.State().active) return false;
  if (display.RestoreSurfaces()) return true;
  // A failed restore shows the message and moves to kExit, which FrameStep returns so the program
  // closes.
  engine_.dialogs.MessageBox1FromTable("BackBufferResetERROR");
  SetMode(EngineMode::kExit);
  return false;
}

// ---- Window events ----

bool TNaxSystem::CloseRequested() {
  const std::string& label = engine_.settings.game.formCloseEventLabel;
  // With no close label the box decides: choice 0 resets and keeps the window open, 1 lets it
  // close, and anything else cancels.
  if (label.empty()) {
    const int choice = engine_.dialogs.ExitBoxFromTable("APPCLOSE_Text", "APPCLOSE_Exit",
                                                        "APPCLOSE_Cancel", "APPCLOSE_Reset");
    if (choice == 0) Reset();
    return choice == 1;
  }
  // With a label the window never closes here; the system script handles the close, or a failure
  // notice appears.
  if (!OpenSystemScript(label)) {
    engine_.dialogs.MessageBox1("", "指定されたラベルジャンプに失敗しました："_sj + label, "");
  }
  return false;
}

void TNaxSystem::FileDropped(std::string_view path) {
  const std::string file = engine_.data.DataRelativeName(path);
  // An empty relative name means the file lies outside the data folders.
  if (file.empty()) {
    engine_.dialogs.MessageBox1("", "パッケージディレクトリ外のファイルは読み込めません。"_sj, "");
    return;
  }
  // Reset runs first so the jump starts from the game's reset state.
  Reset();
  gameScript_->Reader().JumpTo(file, "@@TOP");
}

// ---- Caption ----

void TNaxSystem::UpdateCaption(uint32_t elapsedMs, uint64_t workMs) {
  // Each frame halves the weight of older ones: work times 10 and then 20 average to 15.
  averageWork_ = (averageWork_ + workMs) / 2;
  captionTime_ += elapsedMs;
  if (captionTime_ <= kCaptionRefreshMs) return;
  const std::string& format = engine_.settings.game.formCaption;
  if (!format.empty()) {
    // A limit outside 1...1000 would divide by zero below.
    const int32_t limit = std::clamp(engine_.settings.settings.fpsLimit, 1, 1000);
    // For example a limit of 60 gives a 16 ms budget; 20 ms elapsed gives 50 fps (held to at most
    // 60), and an average of 8 ms gives 8*100/16 = 50% cpu.
    const uint64_t frameBudget = 1000 / uint64_t(limit);
    const uint64_t fps =
        std::min<uint64_t>(uint64_t(limit), 1000 / std::max<uint32_t>(elapsedMs, 1));
    const uint64_t cpu = std::min<uint64_t>(averageWork_ * 100 / frameBudget, 100);
    std::string caption = ReplacePlaceholder(format, "%%%fps", std::to_string(fps));
    caption =
        ReplacePlaceholder(caption, "%%%limit", std::to_string(engine_.settings.settings.fpsLimit));
    caption = ReplacePlaceholder(caption, "%%%cpu", std::to_string(cpu));
    platform_.display().SetCaption(caption);
  }
  // The counter and the average restart from this frame whether or not a caption format exists.
  captionTime_ = 0;
  averageWork_ = workMs;
}

}  // namespace nax
