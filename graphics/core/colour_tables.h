// The 256-entry tables behind the colour operations of the image (levels, brightness
// and contrast, gamma, tone filters). Pure functions so that each table can be checked
// on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace nax {

using ColourTable = std::array<uint8_t, 256>;

struct LevelsArgs {
  int inLow = 0;
  int outLow = 0;
  int outHigh = 255;
  int inHigh = 255;
};

ColourTable LevelsTable(const LevelsArgs& levels);
LevelsArgs BrightnessContrastLevels(double contrast, double brightness);
// Nothing for g <= 0 (or NaN), which has no meaning as a gamma.
std::optional<ColourTable> GammaTable(double g);
// Red, green and blue tables of a tone filter kind 2..7; nothing for other kinds.
std::optional<std::array<ColourTable, 3>> ToneFilterTables(uint32_t colour, int kind);

}  // namespace nax
