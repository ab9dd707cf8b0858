// The commands of the "path" objects: the folders the interpreter's file names are looked
// up in, and the lock that keeps the list as it is.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

std::unique_ptr<ObjectCommands> MakePathCommands();

}  // namespace nax
