// How the general commands are laid out: each family file lists its commands by name with
// their handlers; arguments and results go through the helpers every family shares
// (script/objects/command_context.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_context.h"
#include "script/objects/command_piece.h"

namespace nax {

class TNaxScript;

using GeneralCommand = void (*)(TNaxScript& script, const CommandPiece& line);

struct GeneralCommandEntry {
  std::string_view name;
  GeneralCommand run;
};

std::span<const GeneralCommandEntry> VariableCommands();
std::span<const GeneralCommandEntry> StringCommands();
std::span<const GeneralCommandEntry> FileCommands();
std::span<const GeneralCommandEntry> WaitCommands();
std::span<const GeneralCommandEntry> SystemCommands();

}  // namespace nax
