// The image filters of an animation's picture entries: a filter string of steps separated
// by "\" ("zoom", "blur", "bright", "gamma", "range", "toneline", "color", "chroma",
// "mirror"), each with comma-separated fields, run in order on a copy of the picture.
#pragma once

#include <string_view>

namespace nax {

class TARGB8888;

// Runs every step of `filter` on `image`; unknown steps are skipped.
void ApplyImageFilter(TARGB8888& image, std::string_view filter);

}  // namespace nax
