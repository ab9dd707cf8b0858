// The image commands: what images, the two cursor images and, after their own families,
// message windows and buttons do with a display object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/objects/image_lib.h"

namespace nax {

class CommandContext;
struct CommandPiece;

// False when the family has no such command.
bool RunImageCommand(TImageLib& image, CommandContext& context, const CommandPiece& piece);

// The user values of "ui" and "us", shared with the scroll bars: empty arguments keep a
// value; texts are cut to 63 bytes on a character boundary.
void SetUserIntegers(std::array<int32_t, TImageLib::kUserValues>& values, CommandContext& context,
                     const CommandPiece& piece);
void SetUserTexts(std::array<std::string, TImageLib::kUserValues>& values, CommandContext& context,
                  const CommandPiece& piece);
// A mask from argument 1, 255 when it is empty.
uint32_t MaskArgument(CommandContext& context, const CommandPiece& piece);

}  // namespace nax
