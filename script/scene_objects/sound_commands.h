// The commands of the "snd" objects (a stream channel: load, play, pause, volume, seek,
// volume group, gain control, equaliser, positions and levels) and of the "dsnd" objects
// (an effect channel), on the engine's sound channels.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class TSound;

std::unique_ptr<ObjectCommands> MakeStreamCommands(TSound& sound);
std::unique_ptr<ObjectCommands> MakeEffectChannelCommands(TSound& sound);

}  // namespace nax
