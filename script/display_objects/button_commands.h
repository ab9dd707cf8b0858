// The button commands: clicking a button from the script, its check and lock states and
// the queries that poll them.
#pragma once

#include "graphics/objects/button_lib.h"

namespace nax {

class CommandContext;
struct CommandPiece;

// False when the family has no such command.
bool RunButtonCommand(TButtonLib& button, CommandContext& context, const CommandPiece& piece);

}  // namespace nax
