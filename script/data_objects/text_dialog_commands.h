// The commands of the "dlg" objects: the interpreter's text input window, its texts and
// limit set, then shown.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

namespace platform {
class Dialogs;
}

std::unique_ptr<ObjectCommands> MakeTextDialogCommands(platform::Dialogs& dialogs);

}  // namespace nax
