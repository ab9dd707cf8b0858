// The run loop of the program: start-up, then the frame pump until the program ends — when the
// game exits, the player's close is let through, a headless run has used its frame budget,
// or a termination signal came — and an orderly shutdown. Window events (close box, dropped
// files, minimising) are handled here and handed to the engine controller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/program_options.h"
#include "shell/run_outputs.h"

namespace nax {
namespace platform {
class Platform;
}

struct Engine;
class TJoyToMouse;
class TNaxSystem;

class RunLoop {
 public:
  RunLoop(platform::Platform& platform, const ProgramOptions& commandLine);
  ~RunLoop();

  // Runs until the program ends; returns the process exit code. `error` explains a
  // non-zero code in one line (UTF-8).
  int Run(std::string& error);

 private:
  bool StartEngine(std::string& error);
  // One call of the frame pump: false once the program should end.
  bool PumpOnce();
  void HandleEvents();
  void ShutDown();

  platform::Platform& platform_;
  const ProgramOptions& commandLine_;
  RunOutputs outputs_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TNaxSystem> controller_;
  std::unique_ptr<TJoyToMouse> gamepad_;  // only when the player uses a gamepad
  bool closing_ = false;
};

}  // namespace nax
