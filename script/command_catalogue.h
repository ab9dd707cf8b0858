// A catalogue is a group of commands that a line may name without selecting an object: the
// interpreter's own groups and the general commands. Object commands go to the handler of
// the object's type instead (script/objects/object_commands.h).
#pragma once

namespace nax {

struct CommandPiece;
class TNaxScript;

class CommandCatalogue {
 public:
  virtual ~CommandCatalogue() = default;
  // True when the command is this catalogue's: it ran, or it reported its own error.
  virtual bool Execute(TNaxScript& script, const CommandPiece& line) = 0;
};

}  // namespace nax
