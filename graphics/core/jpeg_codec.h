// JPEG pictures through libjpeg: decoding to 32 bits with alpha 255 (best-quality
// integer DCT, no block smoothing) and encoding baseline colour JPEG, as the image loads
// and saves them. Errors come back as failures, never as the end of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graphics/core/picture.h"

namespace nax {

class MemoryStream;

// Colour and greyscale data alike become 32-bit pixels (a greyscale level in R, G, B).
std::optional<Picture> DecodeJpeg(std::span<const uint8_t> file);

// Appends a baseline 24-bit JPEG of the pixels (alpha ignored) at the stream's
// position; quality is clamped to 0..100. False when the size is not positive.
bool EncodeJpeg(MemoryStream& out, const uint32_t* pixels, int width, int height, int quality);

}  // namespace nax
