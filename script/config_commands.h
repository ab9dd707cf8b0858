// The commands of the "cfg" objects: the player's settings read and set by scripts, each
// with its query and the game's default, and the volume and mute of the named actors.
// A change that the display, the sound or the fonts must follow asks for the settings to
// be applied again.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

struct TSystemData;

// `settings` is the live record, `defaults` the game's own for the reset buttons.
std::unique_ptr<ObjectCommands> MakeConfigCommands(TSystemData& settings,
                                                   const TSystemData& defaults);

}  // namespace nax
