// nax: plays a game folder in a window, or headless for tests and batch runs.
// The program's edge: the only place that talks to the terminal directly.
#include <iostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "shell/command_line.h"
#include "shell/main_window.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "nax: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto commandLine =
      nax::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), NAX_DEMO_GAME_DIR, error);
  if (!commandLine) return Fail(error);
  if (commandLine->help) {
    std::cout << nax::CommandLineHelp();
    return 0;
  }

  nax::platform::CatchTerminationSignals();
  nax::platform::PlatformOptions options;
  options.headless = commandLine->headless;
  options.gameFolder = commandLine->gameFolder;
  options.writeRoot = commandLine->writeRoot;
  options.inputScript = commandLine->inputScript;
  options.recordPath = commandLine->recordInput;
  options.audioOut = commandLine->audioOut;
  auto platform = nax::platform::Platform::Create(options, &error);
  if (!platform) return Fail(error);
  if (!platform->files().FolderExists("GameData")) {
    return Fail("no GameData folder in " + commandLine->gameFolder.string());
  }

  nax::MainWindow window(*platform, *commandLine);
  int exitCode = window.Run(error);
  if (exitCode != 0) return Fail(error);
  return 0;
}
