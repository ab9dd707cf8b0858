// The commands of the "eff" objects (freezes, cross-fades, colour fades, the background and
// the afterimage of the compositor) and of the "cam" objects (the camera). Every object of
// either type acts on the screen of the interpreter whose objects the commands reach.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

std::unique_ptr<ObjectCommands> MakeEffectCommands();
std::unique_ptr<ObjectCommands> MakeCameraCommands();

}  // namespace nax
