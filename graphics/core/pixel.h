// Colour words of the image buffer: 0xAARRGGBB, not premultiplied, bytes B, G, R, A in
// memory. Pure helpers on such words; every pixel operation builds on this layout.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace nax {

static_assert(std::endian::native == std::endian::little,
              "pixel words are stored as bytes B, G, R, A");

constexpr uint32_t AlphaOf(uint32_t colour) { return colour >> 24; }
constexpr uint32_t RedOf(uint32_t colour) { return (colour >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t colour) { return (colour >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t colour) { return colour & 0xFF; }

constexpr uint32_t MakeARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

constexpr uint32_t SwapRB(uint32_t colour) {
  return (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | ((colour >> 16) & 0xFF);
}

// Each of the four bytes summed, saturating at 255.
constexpr uint32_t AddSat(uint32_t c1, uint32_t c2) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = ((c1 >> shift) & 0xFF) + ((c2 >> shift) & 0xFF);
    result |= std::min<uint32_t>(sum, 255) << shift;
  }
  return result;
}

// Each byte ⌊(c1·(255 − t) + c2·t) / 255⌋, t in 0..255 (clamped).
constexpr uint32_t Lerp255(uint32_t c1, uint32_t c2, int t) {
  uint32_t weight = uint32_t(std::clamp(t, 0, 255));
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t mixed =
        (((c1 >> shift) & 0xFF) * (255 - weight) + ((c2 >> shift) & 0xFF) * weight) / 255;
    result |= mixed << shift;
  }
  return result;
}

}  // namespace nax
