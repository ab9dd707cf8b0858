// The engine's own Windows bitmap reader: core and info headers (up to version 5),
// 1, 4, 8, 16, 24 and 32 bits, bit fields and run-length compression. A 32-bit file
// keeps its fourth byte as alpha; every other depth gets alpha 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "graphics/core/picture.h"

namespace nax {

// Nothing when the file is not a bitmap this reader handles, or any size or offset in
// it does not fit the bytes.
std::optional<Picture> ReadBitmap(std::span<const uint8_t> file);

// The colour rows of a bitmap held without its file header, as icon files hold theirs:
// uncompressed rows right after the palette, the header's height counting them and as many
// mask rows below them.
struct IconColours {
  Picture picture;
  bool alphaChannel;  // 32 bits a pixel: the fourth byte may carry alpha
  size_t rowsEnd;     // where the mask rows start
};
std::optional<IconColours> ReadIconColours(std::span<const uint8_t> dib);

}  // namespace nax
