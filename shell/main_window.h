// The main window's life: opens the game window, then turns the frame pump until the
// program ends — when the player closes the window, the game exits or a headless run has
// used its frame budget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/frame_pacer.h"
#include "shell/run_outputs.h"

namespace nax {
namespace platform {
class Platform;
}

class MainWindow {
 public:
  MainWindow(platform::Platform& platform, const CommandLine& commandLine);

  // Runs until the program ends; returns the process exit code. `error` explains a
  // non-zero code in one line.
  int Run(std::string& error);

 private:
  // One call of the frame pump: false once the program should end.
  bool PumpOnce();
  // One frame: what the window shows until the engine composes frames.
  void RunFrame();
  void HandleEvents();

  platform::Platform& platform_;
  const CommandLine& commandLine_;
  FramePacer pacer_;
  RunOutputs outputs_;
  uint64_t framesRun_ = 0;
  bool closing_ = false;
  std::vector<uint32_t> frame_;
};

}  // namespace nax
