// The one PNG writer of the engine: encodes 0xAARRGGBB pixels as an 8-bit RGBA PNG
// (screenshots, dumped frames). libpng errors come back as an empty result, never as
// the end of the process.
#pragma once

#include <cstdint>
#include <vector>

namespace nax {

class TARGB8888;

// `argb` holds width × height pixels, rows top-down without padding. Returns the PNG
// file's bytes, or an empty vector when the size is not positive or encoding fails.
std::vector<uint8_t> EncodePng(const uint32_t* argb, int width, int height);
// The image's active store; empty for an empty image.
std::vector<uint8_t> EncodePng(const TARGB8888& image);

}  // namespace nax
