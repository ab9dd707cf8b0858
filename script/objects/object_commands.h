// The handler of one object type's commands: a command given to the objects of the
// routine's scope list goes to the handler of each object's type.
#pragma once

namespace nax {

class CommandContext;
struct CommandPiece;
class TNaxObjectDataCustom;

class ObjectCommands {
 public:
  virtual ~ObjectCommands() = default;
  // True when the object's type knows the command.
  virtual bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
                       const CommandPiece& piece) = 0;
};

}  // namespace nax
