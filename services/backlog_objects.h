// The commands of the "log" objects: the backlog's records read and added by scripts.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class TNaxLogData;

std::unique_ptr<ObjectCommands> MakeBacklogCommands(TNaxLogData& backlog);

}  // namespace nax
