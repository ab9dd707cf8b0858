// Label lines, and the interpreter's jumps and calls: go, jmp, sub, ret, brk and cnt.
#pragma once

#include <memory>

#include "script/command_catalogue.h"

namespace nax {

// A label line met while running: offered first of all.
std::unique_ptr<CommandCatalogue> MakeLabelLines();
std::unique_ptr<CommandCatalogue> MakeJumpCommands();

}  // namespace nax
