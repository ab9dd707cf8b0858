// The commands of the "ext" objects: "s" leaves a label for the next request, "i" nothing;
// both hold the interpreter back for a step.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

std::unique_ptr<ObjectCommands> MakeExtendCommands();

}  // namespace nax
