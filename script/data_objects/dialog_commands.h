// The commands of the "dlgs" objects: the platform's message box, colour and file
// choosers, text box and memo box, each followed by a reset of the input the window took.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

namespace platform {
class Dialogs;
}

class ScriptFiles;
class SystemDialogs;

// The save chooser tells `files` the file the player picked.
std::unique_ptr<ObjectCommands> MakeDialogCommands(platform::Dialogs& dialogs, SystemDialogs& boxes,
                                                   std::shared_ptr<ScriptFiles> files);

}  // namespace nax
