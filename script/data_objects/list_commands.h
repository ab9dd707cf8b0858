// The commands of the "list" objects: lines added, replaced, removed, sorted and searched;
// lines read from game data, written to a file and copied from another list; "name=value"
// lines looked up and set by name.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class ScriptFiles;

std::unique_ptr<ObjectCommands> MakeListCommands(std::shared_ptr<ScriptFiles> files);

}  // namespace nax
