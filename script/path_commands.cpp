/*
 * Runs the commands of a path object against the interpreter's single path list. Execute ignores
 * the object it is called for and always passes context.PathList() on, and RunCommandRow picks the
 * function by line.code from kPathCommands. The folder commands take their first text argument as
 * the folder, and the lock query answers 1 or 0 through ReturnInteger.
 */
#include "script/path_commands.h"

#include "data/path_list.h"
#include "script/command_context.h"
#include "script/command_rows.h"

namespace nax {
namespace {

using PathCommand = void (*)(TNaxPath& paths, CommandContext& context, const CommandPiece& line);

void AddFolder(TNaxPath& paths, CommandContext& context, const CommandPiece& line) {
  paths.Add(TextArgument(context, line, 1));
}

void RemoveFolder(TNaxPath& paths, CommandContext& context, const CommandPiece& line) {
  paths.Remove(TextArgument(context, line, 1));
}

void ClearFolders(TNaxPath& paths, CommandContext&, const CommandPiece&) { paths.Clear(); }

void Lock(TNaxPath& paths, CommandContext& context, const CommandPiece& line) {
  // Only an argument of exactly 1 locks; 0, 2 or -1 all unlock.
  paths.SetLocked(IntegerArgument(context, line, 1) == 1);
}

void Locked(TNaxPath& paths, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, paths.Locked() ? 1 : 0);
}

// Each row pairs a packed command code with its function, so a new command needs only a function
// and a row here.
constexpr CommandRow<PathCommand> kPathCommands[] = {
    {PackCommandCode("a"), AddFolder},    {PackCommandCode("d"), RemoveFolder},
    {PackCommandCode("i"), ClearFolders}, {PackCommandCode("lk"), Lock},
    {PackCommandCode("?lk"), Locked},
};

class PathCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    return RunCommandRow<PathCommand>(kPathCommands, line.code, context.PathList(), context, line);
  }
};

}  // namespace

std::unique_ptr<ObjectCommands> MakePathCommands() { return std::make_unique<PathCommands>(); }

}  // namespace nax
