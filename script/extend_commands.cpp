#include "script/extend_commands.h"

#include "script/command_context.h"

namespace nax {
namespace {

class ExtendCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // The label lasts until the next step begins, which clears it.
    if (line.code == PackCommandCode("s")) {
      context.SetRequestLabel(TextArgument(context, line, 1));
    } else if (line.code != PackCommandCode("i")) {
      return false;
    }
    context.Yield();
    return true;
  }
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeExtendCommands() { return std::make_unique<ExtendCommands>(); }

}  // namespace nax
