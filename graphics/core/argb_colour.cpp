// Colour operations of TARGB8888 over the whole active store, through 256-entry tables;
// alpha is never changed.
#include <algorithm>

#include "graphics/core/argb_image.h"
#include "graphics/core/colour_tables.h"
#include "graphics/core/rounding.h"

namespace nax {

void TARGB8888::ApplyLut(std::span<const uint8_t, 256> table) { ApplyLut3(table, table, table); }

void TARGB8888::ApplyLut3(std::span<const uint8_t, 256> red, std::span<const uint8_t, 256> green,
                          std::span<const uint8_t, 256> blue) {
  // Walks Width() × Height() words of the active store, which may be an external target rather
  // than the owned pixels. The size_t product keeps large sides from overflowing int.
  uint32_t* pixel = Pixels();
  uint32_t* end = pixel + size_t(Width()) * size_t(Height());
  for (; pixel != end; ++pixel) {
    // The 0xFF000000 mask keeps alpha, and each colour byte indexes its own table.
    const uint32_t p = *pixel;
    *pixel = (p & 0xFF000000) | uint32_t(red[RedOf(p)]) << 16 | uint32_t(green[GreenOf(p)]) << 8 |
             blue[BlueOf(p)];
  }
}

void TARGB8888::Levels(int inLow, int outLow, int outHigh, int inHigh) {
  ApplyLut(LevelsTable({inLow, outLow, outHigh, inHigh}));
}

// min and max make the argument order irrelevant: (200, 40) stretches input 40..200 to the full
// 0..255 range.
void TARGB8888::StretchLevels(int a, int b) { Levels(std::min(a, b), 0, 255, std::max(a, b)); }

void TARGB8888::BrightnessContrast(double contrast, double brightness) {
  ApplyLut(LevelsTable(BrightnessContrastLevels(contrast, brightness)));
}

void TARGB8888::Gamma(double g) {
  // When GammaTable yields nothing, the pixels stay as they are. ToneFilter below follows the same
  // rule.
  if (auto table = GammaTable(g)) ApplyLut(*table);
}

void TARGB8888::Saturation(double s) {
  // Each channel becomes (own × d + k × (other1 + other2)) >> 8, clamped to 0..255. With s = 1, k
  // = −85 and d = 425, so for red 200 on black, red gives 85000 >> 8 = 332, which clamps to 255,
  // and green gives −17000 >> 8 = −67, which clamps to 0.
  const int64_t k = RoundToInt(-85 * s), d = 255 - 2 * k;
  auto channel = [&](int64_t own, int64_t other1, int64_t other2) {
    const int64_t value = own * d + k * (other1 + other2);
    return uint32_t(std::clamp<int64_t>(value >> 8, 0, 255));
  };
  uint32_t* pixel = Pixels();
  uint32_t* end = pixel + size_t(Width()) * size_t(Height());
  for (; pixel != end; ++pixel) {
    const uint32_t p = *pixel, r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
    *pixel = (p & 0xFF000000) | channel(r, g, b) << 16 | channel(g, r, b) << 8 | channel(b, r, g);
  }
}

void TARGB8888::ToneFilter(uint32_t colour, int kind) {
  if (auto tables = ToneFilterTables(colour, kind)) {
    ApplyLut3((*tables)[0], (*tables)[1], (*tables)[2]);
  }
}

}  // namespace nax
