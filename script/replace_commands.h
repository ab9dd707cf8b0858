// The commands of the "rep" objects: the reader's text replacements applied to every line
// read, the switch that turns them off, and the reader's empty-line text and text prefix.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

std::unique_ptr<ObjectCommands> MakeReplaceCommands();

}  // namespace nax
