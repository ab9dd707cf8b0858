/*
 * Builds 256-entry byte lookup tables for levels, brightness and contrast, gamma and tone filters,
 * each as a pure function of its arguments. BrightnessContrastLevels only produces LevelsArgs,
 * which LevelsTable then turns into a table.
 */
#include "graphics/core/colour_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/core/rounding.h"

namespace nax {
namespace {

// Table arguments are kept within a range where their arithmetic cannot overflow.
constexpr int kArgumentLimit = 1 << 20;

uint8_t ClampByte(int64_t value) { return uint8_t(std::clamp<int64_t>(value, 0, 255)); }

// Clamping to ±2^20 keeps the sums and differences of arguments far inside int.
int Bounded(int value) { return std::clamp(value, -kArgumentLimit, kArgumentLimit); }

}  // namespace

ColourTable LevelsTable(const LevelsArgs& levels) {
  const int inLow = Bounded(levels.inLow), inHigh = Bounded(levels.inHigh);
  const int outLow = Bounded(levels.outLow), outHigh = Bounded(levels.outHigh);
  ColourTable table;
  for (int i = 0; i < 256; ++i) {
    // A flat output range gives a constant table, clamped to a byte.
    if (outLow == outHigh) {
      table[i] = ClampByte(outLow);
    } else if (inLow != inHigh) {
      const double slope = double(outHigh - outLow) / double(inHigh - inLow);
      // A line through (inLow, outLow) and (inHigh, outHigh): 0..127 mapped to 0..254 has slope 2
      // and sends 100 to 200.
      table[i] = ClampByte(RoundToInt(i * slope + outLow - inLow * slope));
    } else {
      // Equal input bounds make a threshold: entries below inLow get 0, the rest 255.
      table[i] = i < inLow ? 0 : 255;
    }
  }
  return table;
}

LevelsArgs BrightnessContrastLevels(double contrast, double brightness) {
  LevelsArgs levels;
  // Positive contrast narrows the input range toward the middle and negative contrast the output
  // range; contrast 1 gives input 127..128.
  if (contrast > 0) {
    levels.inLow = RoundToInt(127 * contrast);
    levels.inHigh = RoundToInt(255 - 127 * contrast);
  } else if (contrast < 0) {
    levels.outLow = RoundToInt(127 * contrast);
    levels.outHigh = RoundToInt(255 + 127 * contrast);
  }
  // Brightness moves both output ends by 100 × brightness, so 0.2 adds 20.
  const int shift = RoundToInt(100 * brightness);
  levels.outLow = Bounded(levels.outLow) + Bounded(shift);
  levels.outHigh = Bounded(levels.outHigh) + Bounded(shift);
  return levels;
}

std::optional<ColourTable> GammaTable(double g) {
  if (!(g > 0)) return std::nullopt;
  ColourTable table;
  for (int i = 0; i < 256; ++i) {
    // The exponent is 1 / g, so g 2 maps 64 to about 128.
    table[i] = ClampByte(RoundToInt(255 * std::pow(i / 255.0, 1 / g)));
  }
  return table;
}

std::optional<std::array<ColourTable, 3>> ToneFilterTables(uint32_t colour, int kind) {
  if (kind < 2 || kind > 7) return std::nullopt;
  const int a = int(colour >> 24);
  std::array<ColourTable, 3> tables;
  for (int channel = 0; channel < 3; ++channel) {
    const int v = int((colour >> (16 - 8 * channel)) & 0xFF);  // red, green, blue
    // The channel weighted by the alpha byte, rounded down: v 200 at alpha 128 gives 100.
    const int scaled = v * a / 255;
    for (int i = 0; i < 256; ++i) {
      int entry = 0;
      switch (kind) {
        case 2:
          entry = (i * (255 - a) + a * v) >> 8;
          break;
        case 3:
          entry = i + scaled - i * scaled / 255;
          break;
        case 4:
          entry = (i * ((255 * (255 - a) + v * a) / 255)) >> 8;
          break;
        case 5:
          entry = std::abs(i - scaled);
          break;
        case 6:
          entry = std::max(i, scaled);
          break;
        case 7:
          entry = std::min(i, scaled);
          break;
      }
      // Each entry is clamped to a byte here, whatever the kind's formula gave.
      tables[channel][i] = ClampByte(entry);
    }
  }
  return tables;
}

}  // namespace nax
