// PNG pictures through libpng, converted to 32 bits: the file's alpha channel becomes
// the alpha, anything else (palette transparency included) gives alpha 255. Errors come
// back as nothing, never as the end of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graphics/core/picture.h"

namespace nax {

// Data that does not open with the PNG signature has four leading bytes of its own,
// which are skipped.
std::optional<Picture> DecodePng(std::span<const uint8_t> file);

}  // namespace nax
