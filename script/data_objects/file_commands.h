// The commands of the "file" objects: a text file of the game data read through the path
// list, its lines and its "name=value" values as texts and integers.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

std::unique_ptr<ObjectCommands> MakeFileCommands();

}  // namespace nax
