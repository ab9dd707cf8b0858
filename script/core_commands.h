// The interpreter's own command groups, offered every piece before any catalogue: label
// lines, control flow (if, then, else, fi, end, next, for, case, ans) and jumps and calls
// (go, jmp, sub, ret, brk, cnt).
#pragma once

#include <memory>

#include "script/command_catalogue.h"

namespace nax {

std::unique_ptr<CommandCatalogue> MakeLabelLines();
// While the current routine skips, this group takes every piece: its own commands keep
// the nesting balanced and every other piece is dropped.
std::unique_ptr<CommandCatalogue> MakeControlFlowCommands();
std::unique_ptr<CommandCatalogue> MakeJumpCommands();

}  // namespace nax
