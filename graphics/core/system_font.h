// TSystemFont: a platform font drawn in up to 16 coloured layers (shadows, outlines and
// the body), anti-aliased by supersampling.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nax {

struct FontLayer {
  uint32_t colour = 0;  // ARGB; alpha 0 switches the layer off
  int16_t dx = 0;
  int16_t dy = 0;
  int8_t weightStep = 0;  // platform weight 400 + 100 × step
  uint8_t flags = 0;
};

// The layer keeps its own RGB and takes only its alpha from the text colour.
inline constexpr uint8_t kLayerKeepsRgb = 1;

struct TSystemFont {
  static constexpr int kLayerCount = 16;
  static constexpr int kMaxSupersampling = 16;

  std::string face;  // CP932, without a leading "@"
  uint8_t styleBits = 0;
  std::array<FontLayer, kLayerCount> layers{};
  bool centre = false;  // horizontal writing: centre the glyph in the cell by its advance
  int supersampling = 4;
};

}  // namespace nax
