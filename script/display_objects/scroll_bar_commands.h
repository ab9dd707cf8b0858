// The scroll bar commands: its pictures, position, value and range, masks, sound channels
// and user values, and the queries that read them back.
#pragma once

#include "graphics/objects/scroll_bar.h"

namespace nax {

class CommandContext;
struct CommandPiece;

// False when the family has no such command.
bool RunScrollBarCommand(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece);

}  // namespace nax
