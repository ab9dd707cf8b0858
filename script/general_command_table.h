// How the general commands are laid out: each family file lists its commands by name with
// their handlers, and shares the few rules every command follows for reading its arguments
// and returning its results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_line.h"

namespace nax {

class TNaxScript;

using GeneralCommand = void (*)(TNaxScript& script, const CommandLine& line);

struct GeneralCommandEntry {
  std::string_view name;
  GeneralCommand run;
};

std::span<const GeneralCommandEntry> VariableCommands();
std::span<const GeneralCommandEntry> StringCommands();
std::span<const GeneralCommandEntry> FileCommands();
std::span<const GeneralCommandEntry> WaitCommands();
std::span<const GeneralCommandEntry> SystemCommands();

// ---- Arguments ----
// The line pads its items, so only the count it keeps tells what was written.
inline size_t WrittenArguments(const CommandLine& line) {
  return line.written > 0 ? line.written - 1 : 0;
}
inline bool Given(const CommandLine& line, size_t index) { return !line.Arg(index).empty(); }
// Item `index` evaluated, its integer or its text reading.
int32_t IntegerArgument(TNaxScript& script, const CommandLine& line, size_t index);
std::string TextArgument(TNaxScript& script, const CommandLine& line, size_t index);

// ---- Results ----
// Each empties ResultInt, ResultStr and ResultObj first, so call it once the arguments are
// read (they may name a result variable).
void ReturnInteger(TNaxScript& script, int32_t value);
void ReturnText(TNaxScript& script, std::string text);
void ReturnObject(TNaxScript& script, std::string name);
// ResultInt = the number of pieces; ResultStr holds as many of the first ones as it has room for.
void ReturnPieces(TNaxScript& script, const std::vector<std::string>& pieces);

}  // namespace nax
