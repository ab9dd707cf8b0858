// Windows icon files (.ico): a directory of pictures of one icon at several sizes, each a
// PNG or a bitmap without its file header that carries a 1-bit transparency mask below
// its colour rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graphics/core/picture.h"

namespace nax {

// The icon's largest picture (the deepest colour among equal sizes), with its alpha:
// 32-bit pictures keep their own, the others are transparent where the mask is set.
// Nothing when the file is not an icon or that picture does not decode.
std::optional<Picture> ReadIcon(std::span<const uint8_t> file);

}  // namespace nax
