// The commands of the "clip" objects: texts and list lines put on the clipboard and read
// back, a picture of the game data put on it, and what it holds.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

namespace platform {
class Clipboard;
}

std::unique_ptr<ObjectCommands> MakeClipboardCommands(platform::Clipboard& clipboard);

}  // namespace nax
