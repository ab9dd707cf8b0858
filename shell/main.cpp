// nax: plays a game folder in a window, or headless for tests and batch runs.
// The program's edge: the only place that talks to the terminal directly.
#include <iostream>
#include <string>
#include <vector>

#include "graphics/core/blend.h"
#include "platform/kernel_choice.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "shell/program_options.h"
#include "shell/run_loop.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "nax: " << message << "\n";
  return 1;
}

// A forced table this processor cannot run is refused rather than replaced: a check on
// the forced table must not quietly run on another.
bool UseForcedKernels(std::string& error) {
  const auto forced = nax::platform::ForcedKernelTable();
  if (!forced || nax::blend::UseKernels(*forced)) return true;
  error = "NAX_KERNELS=" + *forced + " names no kernel table of this processor; it has";
  for (const nax::blend::Kernels* kernels : nax::blend::AvailableKernels()) {
    error += std::string(" ") + kernels->name;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto commandLine = nax::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc),
                                              NAX_DEMO_GAME_DIR, error);
  if (!commandLine) return Fail(error);
  if (commandLine->help) {
    std::cout << nax::ProgramOptionsHelp();
    return 0;
  }

  if (!UseForcedKernels(error)) return Fail(error);

  nax::platform::SetWriteFault(commandLine->writeFault);
  nax::platform::CatchTerminationSignals();
  nax::platform::PlatformOptions options;
  options.headless = commandLine->headless;
  options.gameFolder = commandLine->gameFolder;
  options.writeRoot = commandLine->writeRoot;
  options.inputFile = commandLine->inputFile;
  options.recordPath = commandLine->recordInput;
  options.audioOut = commandLine->audioOut;
  auto platform = nax::platform::Platform::Create(options, &error);
  if (!platform) return Fail(error);
  if (!platform->files().FolderExists("GameData")) {
    return Fail("no GameData folder in " + commandLine->gameFolder.string());
  }

  nax::RunLoop window(*platform, *commandLine);
  int exitCode = window.Run(error);
  if (exitCode != 0) return Fail(error);
  return 0;
}
