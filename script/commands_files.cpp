// The existence queries of game files (through the path list) and of labels in the current
// script file; both ask the parent interpreter while lookups are redirected to it.
#include "script/general_command_table.h"
#include "script/interpreter.h"

namespace nax {
namespace {

void FileExists(TNaxScript& script, const CommandPiece& line) {
  const std::string name = TextArgument(script, line, 1);
  const bool found = !name.empty() && !script.PathList().Resolve(name, false).empty();
  ReturnInteger(script, found ? 1 : 0);
}

void LabelExists(TNaxScript& script, const CommandPiece& line) {
  const std::string label = script.LabelArgument(line.Arg(1));
  TNaxScript& owner = script.State().sharedObjects ? script.Root() : script;
  ReturnInteger(script, owner.Reader().FindLabel(label) ? 1 : 0);
}

constexpr GeneralCommandEntry kCommands[] = {
    {"fexs", FileExists},
    {"lexs", LabelExists},
};

}  // namespace

std::span<const GeneralCommandEntry> FileCommands() { return kCommands; }

}  // namespace nax
