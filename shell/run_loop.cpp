/*
 * Owns the engine, its controller and an optional gamepad bridge for one run. Run starts them and
 * calls PumpOnce until it returns false. It then writes the screenshot and any variables dump, and
 * shuts down. Each pump polls the gamepad and window events, and ends on a close, a termination
 * signal, a used budget or an exit mode. Otherwise the controller steps, and a frame is reported
 * to the outputs only when the controller's frame count moved.
 */
#include "shell/run_loop.h"

#include "engine/engine.h"
#include "engine/settings_file.h"
#include "platform/disk_io.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "services/gamepad.h"
#include "services/pad_settings.h"
#include "shell/engine_controller.h"
#include "shell/start_up.h"
#include "shell/variables_dump.h"
#include "text/encoding.h"

namespace nax {

RunLoop::RunLoop(platform::Platform& platform, const ProgramOptions& commandLine)
    : platform_(platform), commandLine_(commandLine), outputs_(commandLine) {}

RunLoop::~RunLoop() = default;

int RunLoop::Run(std::string& error) {
  // A failed start returns before ShutDown, so no settings file is written.
  if (!StartEngine(error)) return 1;
  while (PumpOnce()) {
  }
  platform::Display& display = platform_.display();
  bool written = outputs_.Finish(display.LastFrame(), display.Width(), display.Height(), error);
  // The variables are dumped even when the screenshot failed. Either failure gives exit code 1,
  // and the error set last is the one kept.
  if (commandLine_.dumpVariables) {
    std::string json = DumpVariables(controller_->GameScript().Calculation());
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    if (!platform::ReplaceFileContents(*commandLine_.dumpVariables, bytes)) {
      error = "cannot write the variables to " + commandLine_.dumpVariables->string();
      written = false;
    }
  }
  ShutDown();
  return written ? 0 : 1;
}

bool RunLoop::StartEngine(std::string& error) {
  engine_ = std::make_unique<Engine>(platform_);
  // A --seed value, even 0, is used instead of the clock's seed.
  engine_->random.Seed(commandLine_.seed.value_or(platform_.clock().RandomSeed()));
  StartUpFailure failure;
  if (!PrepareEngine(*engine_, failure)) {
    error = "the game could not start: " + text::Cp932ToUtf8(failure.message);
    return false;
  }
  controller_ = std::make_unique<TNaxSystem>(*engine_, commandLine_.debug);
  if (!controller_->Setup()) {
    FailWithMessage(*engine_, "EngineSetupERROR", failure);
    error = "the engine could not be set up: " + text::Cp932ToUtf8(failure.message);
    return false;
  }
  const TSystemData& settings = engine_->settings;
  // The bridge is made only when the setting is 1, and it is given the game's screen size.
  if (settings.settings.useGamePad == 1) {
    gamepad_ = std::make_unique<TJoyToMouse>(platform_.input(), LoadPadSettings(platform_.files()),
                                             settings.game.screenWidth, settings.game.screenHeight);
  }
  controller_->Start();
  return true;
}

bool RunLoop::PumpOnce() {
  platform_.BeginFrame(controller_->FramesRun() + 1);
  if (gamepad_) gamepad_->Poll(platform_.clock().NowMs());
  HandleEvents();
  if (platform::TerminationRequested()) closing_ = true;
  if (closing_ || outputs_.BudgetUsed(controller_->FramesRun(), platform_.clock().NowMs()))
    return false;
  // FrameStep may run no frame, so the count is compared before and after rather than assuming one
  // frame per call.
  const uint64_t framesBefore = controller_->FramesRun();
  const std::optional<EngineMode> mode = controller_->FrameStep();
  if (controller_->FramesRun() != framesBefore) {
    const platform::Display& display = platform_.display();
    outputs_.FramePresented(controller_->FramesRun(), display.LastFrame(), display.Width(),
                            display.Height());
  }
  // The exit mode is checked after the outputs saw this call's frame, so the final frame is still
  // dumped.
  if (mode == EngineMode::kExit) closing_ = true;
  return !closing_;
}

void RunLoop::HandleEvents() {
  // Read once per pump. Minimise and restore change activity only when this game setting is 1.
  const bool stopWhenMinimised = engine_->settings.game.minimizeSystemStop == 1;
  while (auto event = platform_.events().Poll()) {
    switch (event->kind) {
      case platform::EventKind::kCloseRequested:
        // The controller decides whether to let a close through; a refused close keeps the loop
        // running.
        if (controller_->CloseRequested()) closing_ = true;
        break;
      case platform::EventKind::kFileDropped:
        controller_->FileDropped(event->text);
        break;
      case platform::EventKind::kMinimised:
        if (stopWhenMinimised) controller_->SetActive(false);
        break;
      case platform::EventKind::kRestored:
        if (stopWhenMinimised) controller_->SetActive(true);
        break;
      default:
        controller_->InputEvent(*event);
        break;
    }
  }
}

// Settings first, then the controller (the game interpreter writes the system data as it
// goes), then what the controller used.
void RunLoop::ShutDown() {
  platform::FileSystem& files = platform_.files();
  SaveSettingsFile(engine_->settings, files, kPlayerSettingsFile);
  files.RemoveFile("SaveData\\BackUpSaveData.svd");
  controller_.reset();
  engine_->data.ResetDataRoots();
  platform_.display().Close();
}

}  // namespace nax
