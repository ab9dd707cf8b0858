// The `nax` command line: which game to play, and the options of headless and recorded
// runs used by tests and batch runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk_io.h"

namespace nax {

struct ProgramOptions {
  std::filesystem::path gameFolder;  // holds GameData/
  bool headless = false;
  bool debug = false;
  bool help = false;
  std::optional<uint64_t> frames;  // stop after this many frames ran
  std::optional<std::filesystem::path> inputFile;
  std::optional<std::filesystem::path> recordInput;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dumpFramesFolder;
  uint64_t dumpEvery = 1;
  std::optional<std::filesystem::path> audioOut;
  std::optional<std::filesystem::path> writeRoot;
  std::optional<std::filesystem::path> dumpVariables;
  std::optional<uint32_t> seed;
  std::optional<platform::WriteFault> writeFault;  // crash tests of saving
};

// Parses argv. On an error returns nothing and sets `error` to one line of explanation.
// `defaultGame` is played when no game folder is given.
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& arguments,
                                                  const std::filesystem::path& defaultGame,
                                                  std::string& error);

// The text of --help.
std::string ProgramOptionsHelp();

}  // namespace nax
