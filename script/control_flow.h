// The interpreter's control flow: if, then, else, fi, end, next, for, case and ans.
#pragma once

#include <memory>

#include "script/command_catalogue.h"

namespace nax {

// Offered every piece before any other catalogue but the label lines. While the current
// routine skips, it takes every piece: its own commands keep the nesting balanced and every
// other piece is dropped.
std::unique_ptr<CommandCatalogue> MakeControlFlowCommands();

}  // namespace nax
