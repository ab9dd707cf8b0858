/*
 * Converts seconds to rounded milliseconds and reads the channel number from a sound object's
 * name.
 */
#include "script/scene_objects/scene_arguments.h"

#include "graphics/core/rounding.h"
#include "script/objects/value.h"

namespace nax {

int32_t ToMilliseconds(double seconds) { return RoundToInt32(seconds * 1000.0); }

int ChannelOfName(std::string_view name) {
  const size_t comma = name.find(',');
  // For example, "se,3" gives channel 3 and "se" gives 0.
  return comma == std::string_view::npos ? 0 : IntegerReading(name.substr(comma + 1));
}

}  // namespace nax
