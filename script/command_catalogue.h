// The two kinds of command handler the interpreter dispatches to. A catalogue is a group
// of commands that a line may name without selecting an object; object commands go to the
// handler of the object's type. Later modules add their catalogues and handlers.
#pragma once

namespace nax {

struct CommandLine;
class TNaxObjectDataCustom;
class TNaxScript;

class CommandCatalogue {
 public:
  virtual ~CommandCatalogue() = default;
  // True when the command is this catalogue's: it ran, or it reported its own error.
  virtual bool Execute(TNaxScript& script, const CommandLine& line) = 0;
};

class ObjectCommands {
 public:
  virtual ~ObjectCommands() = default;
  // True when the object's type knows the command.
  virtual bool Execute(TNaxScript& script, TNaxObjectDataCustom& object,
                       const CommandLine& line) = 0;
};

}  // namespace nax
