// The general commands: what a script line may name without selecting an object. They
// declare and change variables, work on texts, test for files and labels, make the current
// routine wait, hand work to the other script thread and set the scope list. Every
// interpreter offers them after its own control-flow groups.
#pragma once

#include <memory>

#include "script/command_catalogue.h"

namespace nax {

std::unique_ptr<CommandCatalogue> MakeGeneralCommands();

}  // namespace nax
