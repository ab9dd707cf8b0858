// What the sound families read and answer alike: millisecond answers and the channel a
// sound object addresses.
#pragma once

#include <cstdint>
#include <string_view>

namespace nax {

// Seconds as whole milliseconds, saturating at the ends of the 32-bit range.
int32_t ToMilliseconds(double seconds);

// The channel a sound object addresses: its element index, the number after the comma of
// its name (0 without one).
int ChannelOfName(std::string_view name);

}  // namespace nax
