/*
 * Opens an 800 by 600 display and shows one frame buffer filled with the background colour. Run
 * calls PumpOnce until it returns false, then writes any requested screenshot and closes the
 * display. Each pump polls events and stops on a close request or a used budget. It runs a frame
 * only when the pacer returns a non-zero elapsed time at the 40 fps limit.
 */
#include "shell/main_window.h"

#include "platform/platform.h"

namespace nax {
namespace {

// The game screen before a game definition says otherwise.
constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 600;
constexpr int kDefaultFpsLimit = 40;
constexpr uint32_t kBackground = 0xFF000000;

}  // namespace

MainWindow::MainWindow(platform::Platform& platform, const CommandLine& commandLine)
    : platform_(platform),
      commandLine_(commandLine),
      pacer_(platform.clock()),
      outputs_(commandLine),
      frame_(size_t(kDefaultScreenWidth) * kDefaultScreenHeight, kBackground) {}

int MainWindow::Run(std::string& error) {
  platform::Display& display = platform_.display();
  if (!display.Open(kDefaultScreenWidth, kDefaultScreenHeight)) {
    error = "cannot open the game window";
    return 1;
  }
  display.SetCaption("Nax");
  while (PumpOnce()) {
  }
  bool written = outputs_.Finish(display.LastFrame(), display.Width(), display.Height(), error);
  display.Close();
  return written ? 0 : 1;
}

bool MainWindow::PumpOnce() {
  // BeginFrame gets the number the next frame would have, one past the frames run.
  platform_.BeginFrame(framesRun_ + 1);
  HandleEvents();
  if (closing_ || outputs_.BudgetUsed(framesRun_, platform_.clock().NowMs())) return false;
  // Zero means the pacer already slept, so the loop returns without counting a frame.
  if (pacer_.Pace(kDefaultFpsLimit, false) == 0) return true;
  ++framesRun_;
  RunFrame();
  return true;
}

void MainWindow::RunFrame() {
  platform::Display& display = platform_.display();
  display.Present(frame_);
  outputs_.FramePresented(framesRun_, display.LastFrame(), display.Width(), display.Height());
}

void MainWindow::HandleEvents() {
  while (auto event = platform_.events().Poll()) {
    if (event->kind == platform::EventKind::kCloseRequested) closing_ = true;
  }
}

}  // namespace nax
