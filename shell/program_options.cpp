/*
 * Turns the argument list into ProgramOptions by looking each word up in two tables that are built
 * once, on first use. Flags set a bool member through a member pointer. Value options hand the
 * next word to a handler, which stores it and reports whether it was valid. A dashed word found in
 * neither table is an error, and a single bare word is the game folder. The first error ends
 * parsing, with nothing returned.
 */
#include "shell/program_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace nax {
namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text, so "12x" fails, and a number too big for the type fails
  // through the range error.
  return error == std::errc() && end == text.data() + text.size();
}

using ValueOption = std::function<bool(ProgramOptions&, const std::string&)>;

// The word is stored even when it is empty, but an empty word still makes the option invalid.
ValueOption PathOption(std::optional<std::filesystem::path> ProgramOptions::*field) {
  return [field](ProgramOptions& line, const std::string& value) {
    line.*field = value;
    return !value.empty();
  };
}

// Lookups need the exact word, so "--frames=10" is not found here and ends as an unknown option.
const std::map<std::string, ValueOption>& ValueOptions() {
  static const std::map<std::string, ValueOption> options = {
      {"--frames",
       [](ProgramOptions& line, const std::string& value) {
         uint64_t frames;
         // Zero is refused because BudgetUsed would find 0 frames already reached before the first
         // frame.
         if (!ParseNumber(value, frames) || frames == 0) return false;
         line.frames = frames;
         return true;
       }},
      {"--every",
       [](ProgramOptions& line, const std::string& value) {
         // dumpEvery is used as a divisor when frames are dumped, so zero is refused.
         return ParseNumber(value, line.dumpEvery) && line.dumpEvery > 0;
       }},
      {"--seed",
       [](ProgramOptions& line, const std::string& value) {
         uint32_t seed;
         if (!ParseNumber(value, seed)) return false;
         line.seed = seed;
         return true;
       }},
      {"--write-fault",
       [](ProgramOptions& line, const std::string& value) {
         // An empty result from ParseWriteFault counts as the failure.
         line.writeFault = platform::ParseWriteFault(value);
         return line.writeFault.has_value();
       }},
      {"--input", PathOption(&ProgramOptions::inputFile)},
      {"--record", PathOption(&ProgramOptions::recordInput)},
      {"--screenshot", PathOption(&ProgramOptions::screenshot)},
      {"--dump-frames", PathOption(&ProgramOptions::dumpFramesFolder)},
      {"--audio-out", PathOption(&ProgramOptions::audioOut)},
      {"--write-root", PathOption(&ProgramOptions::writeRoot)},
      {"--dump-variables", PathOption(&ProgramOptions::dumpVariables)},
  };
  return options;
}

const std::map<std::string, bool ProgramOptions::*>& FlagOptions() {
  // "-h" and "--help" set the same member, and repeating a flag only sets it again.
  static const std::map<std::string, bool ProgramOptions::*> flags = {
      {"--headless", &ProgramOptions::headless},
      {"--debug", &ProgramOptions::debug},
      {"--help", &ProgramOptions::help},
      {"-h", &ProgramOptions::help},
  };
  return flags;
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& arguments,
                                                  const std::filesystem::path& defaultGame,
                                                  std::string& error) {
  ProgramOptions line;
  std::optional<std::filesystem::path> game;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (auto flag = FlagOptions().find(argument); flag != FlagOptions().end()) {
      line.*(flag->second) = true;
    } else if (auto option = ValueOptions().find(argument); option != ValueOptions().end()) {
      // A value option given as the last word, such as a lone "--frames", has nothing to consume.
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return std::nullopt;
      }
      // ++i consumes the value so that the loop skips it. The value is not checked for a dash, so
      // "--input -x" reads "-x" as a path.
      if (!option->second(line, arguments[++i])) {
        error = "invalid value for " + argument + ": " + arguments[i];
        return std::nullopt;
      }
    } else if (argument.starts_with("-")) {
      error = "unknown option " + argument + " (see --help)";
      return std::nullopt;
    } else if (game) {
      error = "more than one game folder given: " + argument;
      return std::nullopt;
    } else {
      game = argument;
    }
  }
  line.gameFolder = game.value_or(defaultGame);
  return line;
}

std::string ProgramOptionsHelp() {
  return R"(usage: nax [options] [GAME_DIR]

Plays the game whose folder holds GameData/ (default: the bundled demo game).

options:
  --help                 show this text
  --headless             run without display or audio device (virtual clock)
  --debug                developer tools: script debugger and debug hot keys
  --frames N             stop after N frames ran (or earlier when the game exits)
  --input FILE           scripted input: one event per line, applied before its frame
  --record FILE          write the player's input in the --input format
  --screenshot PNG       write the last frame as a PNG picture at exit
  --dump-frames DIR      write every frame as DIR/frame-NNNNNN.png (see --every)
  --every K              with --dump-frames, only every K-th frame
  --audio-out WAV        record the mixed sound to a WAV file (headless)
  --write-root DIR       where saves, settings and logs are written
  --seed N               seed of the script's random numbers
  --dump-variables JSON  write the shared and global variables at exit
  --write-fault POINT[:N][:fail]
                         crash tests: the (N+1)-th file write to reach POINT (created,
                         partial, written, synced, renamed) is killed there, or fails
)";
}

}  // namespace nax
