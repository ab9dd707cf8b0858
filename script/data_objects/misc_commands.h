// The commands of the "misc" objects: the game folder and the player's folders, the parts
// of file names, files tested, copied and opened, the clock, the text check and code, new
// identifiers and the system report.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class ScriptFiles;

// `headless`: identifiers come from the script's seeded generator and nothing is opened,
// so a run repeats.
std::unique_ptr<ObjectCommands> MakeMiscCommands(std::shared_ptr<ScriptFiles> files, bool headless);

}  // namespace nax
