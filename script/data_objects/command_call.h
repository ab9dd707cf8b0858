// A command as its handler sees it: the interpreter that runs it and the parsed piece, with
// the arguments read by position.
#pragma once

#include <cstdint>
#include <string>

#include "script/command_context.h"

namespace nax {

struct CommandCall {
  CommandContext& context;
  const CommandPiece& line;

  std::string Text(size_t index) const { return TextArgument(context, line, index); }
  int32_t Integer(size_t index) const { return IntegerArgument(context, line, index); }
};

}  // namespace nax
