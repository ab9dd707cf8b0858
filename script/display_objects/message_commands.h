// The message commands: text, codes, pages, the speaker and voice, the backlog and the
// window's layout, for message windows and buttons.
#pragma once

#include "graphics/objects/message_lib.h"

namespace nax {

class CommandContext;
struct CommandPiece;

// False when the family has no such command.
bool RunMessageCommand(TMessageLib& window, CommandContext& context, const CommandPiece& piece);

}  // namespace nax
