/*
 * Checks the per-pixel colour helpers, the 256-entry level tables built from LevelsArgs, and the
 * colour operations of TARGB8888. Each operation runs on a one-pixel image from MakeImage, so
 * every expected value can be traced by hand. Every expected value is a packed ARGB word with
 * alpha in the top byte.
 */
#include <gtest/gtest.h>

#include "graphics/core/argb_image.h"
#include "graphics/core/colour_tables.h"
#include "graphics/core/pixel.h"
#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;

TEST(ColourHelpers, PackSwapSaturateAndInterpolate) {
  // Bytes pack alpha first, then red, green and blue, from high to low.
  EXPECT_EQ(MakeARGB(1, 2, 3, 4), 0x01020304u);
  EXPECT_EQ(SwapRB(0x11223344), 0x11443322u);
  // Each channel adds and clamps at 255: 0x80 + 0x80 gives 0xFF, while 0x01 + 0x03 gives 0x04.
  EXPECT_EQ(AddSat(0x80FF0102, 0x80020304), 0xFFFF0406u);
  // A weight of 128 out of 255, taken from 0 towards 255, lands on 0x80 in every channel.
  EXPECT_EQ(Lerp255(0x00000000, 0xFFFFFFFF, 128), 0x80808080u);
  EXPECT_EQ(Lerp255(0x10203040, 0xFFFFFFFF, 0), 0x10203040u);
}

TEST(LevelsTable, CoversSlopeFlatAndStepCases) {
  struct Case {
    LevelsArgs levels;
    int index;
    int expected;
  };
  // When inLow equals inHigh the table becomes a step, so 99 maps to outLow and 100 to outHigh. A
  // slope of 128 over 256 puts index 1 at 0.5 and index 3 at 1.5.
  const Case cases[] = {
      {{0, 0, 255, 255}, 77, 77},                                  // identity
      {{0, 40, 40, 255}, 200, 40},                                 // flat output
      {{0, 300, 300, 255}, 3, 255},                                // flat output clamped
      {{100, 0, 255, 100}, 99, 0},                                 // a step at inLow
      {{100, 0, 255, 100}, 100, 255}, {{0, 255, 0, 255}, 0, 255},  // inverted
      {{0, 0, 128, 256}, 1, 0},                                    // 0.5 and 1.5: ties go to even
      {{0, 0, 128, 256}, 3, 2},       {{50, 0, 255, 150}, 30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelsTable(c.levels)[c.index], c.expected)
        << c.levels.inLow << " " << c.levels.outLow << " " << c.levels.outHigh << " "
        << c.levels.inHigh << " at " << c.index;
  }
}

TEST(BrightnessContrast, ContrastMovesInputOrOutputEndsAndBrightnessShifts) {
  LevelsArgs raised = BrightnessContrastLevels(0.5, 0);
  // A contrast of 0.5 moves each input end in by 63.5, giving 63.5 and 191.5, which round to 64
  // and 192.
  EXPECT_EQ(raised.inLow, 64);  // R(63.5) = 64
  EXPECT_EQ(raised.inHigh, 192);
  LevelsArgs lowered = BrightnessContrastLevels(-0.5, 0.1);
  EXPECT_EQ(lowered.outLow, -64 + 10);
  EXPECT_EQ(lowered.outHigh, 192 + 10);
  auto image = MakeImage(1, 1, 0x80102030);
  // A brightness of 0.1 shifts each colour channel by 10 levels (0x10 to 0x1A) and leaves the
  // alpha at 0x80.
  image->BrightnessContrast(0, 0.1);
  EXPECT_EQ(image->Pixel(0, 0), 0x801A2A3Au);
}

TEST(Gamma, BrightensForAboveOneAndIgnoresMeaninglessValues) {
  auto image = MakeImage(1, 1, 0xFF404040);
  // A gamma of zero or below leaves the pixel as it was.
  for (double meaningless : {0.0, -2.0}) {
    image->Gamma(meaningless);
    EXPECT_EQ(image->Pixel(0, 0), 0xFF404040u);
  }
  image->Gamma(2);
  EXPECT_EQ(image->Pixel(0, 0), 0xFF808080u);  // 255 × (64/255)^0.5 = 127.75
}

TEST(Saturation, KeepsPureRedAndGreysAtMinusOne) {
  auto red = MakeImage(1, 1, 0x80FF0000);
  red->Saturation(1);
  EXPECT_EQ(red->Pixel(0, 0), 0x80FF0000u);
  auto colour = MakeImage(1, 1, 0xFF804020);
  colour->Saturation(-1);
  const uint32_t p = colour->Pixel(0, 0);
  // Saturation -1 brings red and blue within 2 of each other and keeps the alpha.
  EXPECT_LE(int(RedOf(p)) - int(BlueOf(p)), 2);
  EXPECT_EQ(AlphaOf(p), 0xFFu);
}

TEST(ToneFilter, EachKindBuildsItsTablesFromColourAndAlpha) {
  struct Case {
    int kind;
    uint32_t expected;  // from pixel 0x00804000 with colour 0xFF40FF00
  };
  // The pixel's channels are r 0x80, g 0x40 and b 0, and the colour's are r 0x40, g 0xFF and b 0.
  // For kind 2, red comes out as 255 × 0x40 >> 8 = 0x3F.
  const Case cases[] = {
      {2, 0x003FFE00},  // (i × 0 + 255 × v) >> 8
      {3, 0x00A0FF00},  // screen with u = v
      {4, 0x00203F00},  // (i × v) >> 8
      {5, 0x0040BF00},  // |i − v|
      {6, 0x0080FF00},  // max
      {7, 0x00404000},  // min
      {8, 0x00804000},  // no such kind
  };
  for (const Case& c : cases) {
    auto image = MakeImage(1, 1, 0x00804000);
    image->ToneFilter(0xFF40FF00, c.kind);
    EXPECT_EQ(image->Pixel(0, 0), c.expected) << "kind " << c.kind;
  }
}

TEST(ApplyLut, ChangesColourThroughTablesAndNeverAlpha) {
  ColourTable inverted;
  for (int i = 0; i < 256; ++i) inverted[i] = uint8_t(255 - i);
  auto image = MakeImage(1, 1, 0x12345678);
  image->ApplyLut(inverted);
  // Every colour byte becomes 255 minus itself (0x34 to 0xCB), and the alpha 0x12 stays.
  EXPECT_EQ(image->Pixel(0, 0), 0x12CBA987u);
  image->StretchLevels(255, 0);
  EXPECT_EQ(image->Pixel(0, 0), 0x12CBA987u);
}

}  // namespace
}  // namespace nax
