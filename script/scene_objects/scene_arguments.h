// What the scene families (screen effects, camera, sound channels, movies) read and answer
// alike: file names through the path list, millisecond answers, sound channel numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nax {

class CommandContext;

// The name found through the path list (and logged), or the name as written when no folder
// holds it, so that the load itself fails and names it.
std::string ResolveThroughPaths(CommandContext& context, std::string_view name);

// Seconds as whole milliseconds, saturating at the ends of the 32-bit range.
int32_t ToMilliseconds(double seconds);

// The channel a sound object addresses: its element index, the number after the comma of
// its name (0 without one).
int ChannelOfName(std::string_view name);

// True for a channel of the bank; otherwise reports the command's range message.
bool EffectChannelInRange(CommandContext& context, int32_t channel);
bool StreamChannelInRange(CommandContext& context, int32_t channel);

}  // namespace nax
