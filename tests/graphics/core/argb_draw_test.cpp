/*
 * Checks TARGB8888's drawing routines on tiny images, pixel by pixel: plain and extended copies,
 * stretching, rotation, rule and cross fades, rectangle fills and per-byte helpers. Sources are
 * made either by MakeImage, which gives one solid colour, or by Numbered, whose pixel values hold
 * their own coordinates so that a misplaced copy is plain at once. Expected values follow the
 * routines' own integer rounding, and several tests show that rows are handled in pairs of pixels,
 * so an odd last column is left out.
 */
#include <gtest/gtest.h>

#include "graphics/core/argb_image.h"
#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;
using testing::Pixels;
using testing::RowOf;

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// A width × height image whose pixel (x, y) is 0xFF000000 | y << 8 | x.
std::unique_ptr<TARGB8888> Numbered(int width, int height) {
  auto image = MakeImage(width, height, 0);
  for (int y = 0; y < height; ++y) {
    // Below 256 the low byte is x and the next one y, so (1, 2) is 0xFF000201.
    for (int x = 0; x < width; ++x) image->Row(y)[x] = 0xFF000000 | uint32_t(y) << 8 | uint32_t(x);
  }
  image->UpdateTransparency();
  return image;
}

TEST(Draw, WorksInPairsSoAnOddLastColumnStays) {
  auto dest = MakeImage(8, 1, kBlack);
  // Five columns make two pairs and a single column, so the fifth stays black.
  MakeImage(5, 1, kWhite)->Draw(dest.get(), 0, 0, {0, 0, 5, 1});
  EXPECT_EQ(RowOf(*dest, 0), (std::vector<uint32_t>{kWhite, kWhite, kWhite, kWhite, kBlack, kBlack,
                                                    kBlack, kBlack}));
  auto narrow = MakeImage(1, 1, kWhite);
  // A one-wide source has no full pair, so column 6 is left as it was.
  narrow->Draw(dest.get(), 6, 0, {0, 0, 1, 1});
  EXPECT_EQ(dest->Pixel(6, 0), kBlack);
}

TEST(Draw, ClipsBothSidesAndNormalisesReversedRectangles) {
  auto source = Numbered(4, 4);
  auto dest = MakeImage(4, 4, 0);
  // The reversed rectangle is swapped to {0, 0, 4, 4}, and the draw at (-1, -2) clips one column
  // on the left and two rows at the top.
  source->Draw(dest.get(), -1, -2, {4, 4, 0, 0});  // reversed: the whole source
  EXPECT_EQ(dest->Pixel(0, 0), 0xFF000201u);       // source (1, 2) lands at (0, 0)
  EXPECT_EQ(dest->Pixel(1, 1), 0xFF000302u);
  // Only source rows 2 and 3 land, on destination rows 0 and 1, so row 2 keeps its 0.
  EXPECT_EQ(dest->Pixel(0, 2), 0u);
}

TEST(Draw, ReachesEveryRowOfATallImage) {
  auto dest = MakeImage(2, 1100, kBlack);
  // Rows past 1050 of a 1100-high image are reached by Draw, and by FillRect up to its last row,
  // 1099.
  MakeImage(2, 2, kWhite)->Draw(dest.get(), 0, 1050, {0, 0, 2, 2});
  EXPECT_EQ(dest->Pixel(1, 1051), kWhite);
  dest->FillRect({0, 1090, 2, 1100}, 0xFF00FF00);
  EXPECT_EQ(dest->Pixel(0, 1099), 0xFF00FF00u);
}

TEST(DrawEx, AlphaModeOfHalfTransparentWhiteOverBlack) {
  auto dest = MakeImage(2, 1, kBlack);
  // The add colour is 0, the multiply colour white, alpha 255 and mode 2; the same 0xBE818181
  // comes from BlendColourInto in mode 2.
  MakeImage(2, 1, 0x80FFFFFF)->DrawEx(dest.get(), 0, 0, {0, 0, 2, 1}, {0, 0xFFFFFF, 255, 2}, {});
  EXPECT_EQ(dest->Pixel(0, 0), 0xBE818181u);
}

TEST(DrawEx, TransparentPairsStayUntouchedUnlessPlainlyCopied) {
  auto source = MakeImage(4, 1, 0x00FFFFFF);
  for (int mode = 0; mode <= 9; ++mode) {
    auto dest = MakeImage(4, 1, 0xFF204060);
    // Whatever the mode, from 0 to 9, a pixel with source alpha 0 is skipped, even with an add
    // colour of 0x101010 and full alpha.
    source->DrawEx(dest.get(), 0, 0, {0, 0, 4, 1}, {0x101010, 0xFFFFFF, 255, mode}, {});
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(4, 0xFF204060)) << "mode " << mode;
  }
  auto dest = MakeImage(4, 1, 0xFF204060);
  source->Draw(dest.get(), 0, 0, {0, 0, 4, 1});
  EXPECT_EQ(dest->Pixel(0, 0), 0x00FFFFFFu);
}

TEST(DrawEx, ColourChangeMultipliesThenAdds) {
  auto dest = MakeImage(2, 1, kBlack);
  // Multiply word 0x80FF8000, add 0x302010, lane by lane: B (0x40 × 0) >> 8 + 0x10,
  // G (0x40 × 0x80) >> 8 + 0x20, R (0x40 × 0xFF) >> 8 + 0x30, A (0xFF × 0x80) >> 8.
  MakeImage(2, 1, 0xFF404040)
      ->DrawEx(dest.get(), 0, 0, {0, 0, 2, 1}, {0x302010, 0xFF8000, 0x80, 1}, {});
  // The lanes give A 0x7F, R 0x3F + 0x30 = 0x6F, G 0x20 + 0x20 = 0x40 and B 0x10; in mode 1 the
  // result is stored as it is and not blended with the black below.
  EXPECT_EQ(dest->Pixel(0, 0), 0x7F6F4010u);
}

TEST(DrawEx, AlphaZeroDrawsNothingAndTheClipBandLimitsRows) {
  auto dest = MakeImage(2, 4, kBlack);
  auto source = MakeImage(2, 4, kWhite);
  // Alpha 0 in the parameters draws nothing, even in mode 1.
  source->DrawEx(dest.get(), 0, 0, {0, 0, 2, 4}, {0, 0xFFFFFF, 0, 1}, {});
  EXPECT_EQ(dest->Pixel(0, 0), kBlack);
  // With default parameters, the band {1, 3} touches rows 1 and 2 only, since its end is
  // exclusive.
  source->DrawEx(dest.get(), 0, 0, {0, 0, 2, 4}, {}, {1, 3});
  EXPECT_EQ(dest->Pixel(0, 0), kBlack);
  EXPECT_EQ(dest->Pixel(0, 1), kWhite);
  EXPECT_EQ(dest->Pixel(0, 2), kWhite);
  EXPECT_EQ(dest->Pixel(0, 3), kBlack);
}

TEST(DrawEx, HalfFrameDrawingTouchesOnlyRowsOfTheParity) {
  auto dest = MakeImage(2, 4, kBlack);
  MakeImage(2, 4, kWhite)->Draw(dest.get(), 0, 0, {0, 0, 2, 4}, {.rows = RowParity::kOdd});
  dest->SetAlphaRect({0, 0, 2, 4}, 0x10);  // not interlaced
  for (int y = 0; y < 4; ++y) {
    // The colour shows only on the odd rows drawn, while the alpha set afterwards reaches all four
    // rows.
    EXPECT_EQ(dest->Pixel(0, y) & 0xFFFFFF, y % 2 == 1 ? 0xFFFFFFu : 0u) << y;
    EXPECT_EQ(dest->Pixel(0, y) >> 24, 0x10u);
  }
}

TEST(StretchDraw, NearestNeighbourScaling) {
  auto source = Numbered(2, 2);
  auto dest = MakeImage(4, 4, 0);
  source->StretchDraw(dest.get(), {0, 0, 4, 4}, {0, 0, 2, 2}, {}, {});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest->Pixel(x, y), source->Pixel(x / 2, y / 2));
  }
  auto small = MakeImage(2, 2, 0);
  // Halving samples every second source pixel, so destination (1, 1) takes source (2, 2),
  // 0xFF000202.
  Numbered(4, 4)->StretchDraw(small.get(), {0, 0, 2, 2}, {0, 0, 4, 4}, {}, {});
  EXPECT_EQ(small->Pixel(1, 1), 0xFF000202u);
}

TEST(StretchDraw, ClippingShrinksTheSourceInProportion) {
  auto source = Numbered(4, 1);
  auto dest = MakeImage(4, 1, 0);
  // The 8-wide target starting at -4 loses its left half, so only source columns 2 and 3 remain,
  // each shown twice.
  source->StretchDraw(dest.get(), {-4, 0, 4, 1}, {0, 0, 4, 1}, {}, {});
  EXPECT_EQ(RowOf(*dest, 0),
            (std::vector<uint32_t>{0xFF000002, 0xFF000002, 0xFF000003, 0xFF000003}));
}

TEST(RotateDraw, WithoutRotationItDrawsOrStretches) {
  auto source = Numbered(4, 2);
  auto rotated = MakeImage(8, 8, 0), drawn = MakeImage(8, 8, 0);
  // Four quarter turns of 1024 with both scales at 4096 is drawn as no rotation: the 4 by 2 source
  // centred on (4, 4) starts at (2, 3).
  source->RotateDraw(rotated.get(), 4, 4, {0, 0, 4, 2}, 4096, 4096, 4096, {}, {});
  source->Draw(drawn.get(), 2, 3, {0, 0, 4, 2});
  EXPECT_EQ(Pixels(*rotated), Pixels(*drawn));
  auto zoomed = MakeImage(8, 8, 0), stretched = MakeImage(8, 8, 0);
  // Scales of 8192 double the size: 8 by 4 around (4, 4) is {0, 2, 8, 6}.
  source->RotateDraw(zoomed.get(), 4, 4, {0, 0, 4, 2}, 0, 8192, 8192, {}, {});
  source->StretchDraw(stretched.get(), {0, 2, 8, 6}, {0, 0, 4, 2}, {}, {});
  EXPECT_EQ(Pixels(*zoomed), Pixels(*stretched));
  auto untouched = MakeImage(8, 8, 0);
  // A horizontal scale of 1 out of 4096 shrinks the 4-wide source below one pixel, so nothing is
  // drawn.
  source->RotateDraw(untouched.get(), 4, 4, {0, 0, 4, 2}, 100, 1, 4096, {}, {});
  EXPECT_EQ(Pixels(*untouched), std::vector<uint32_t>(64, 0));
}

TEST(RotateDraw, AQuarterTurnIsClockwiseOnScreen) {
  auto source = Numbered(4, 2);
  auto dest = MakeImage(8, 8, 0);
  source->RotateDraw(dest.get(), 4, 4, {0, 0, 4, 2}, 1024, 4096, 4096, {}, {});
  // The box is 2 wide and 4 high around (4, 4); its left column shows the source's
  // bottom row from left to right, top down.
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(dest->Pixel(3, 2 + j), source->Pixel(j, 1)) << j;
    EXPECT_EQ(dest->Pixel(4, 2 + j), source->Pixel(j, 0)) << j;
  }
  // Points just outside the box, which spans x 3 to 4 and y 2 to 5, stay 0.
  EXPECT_EQ(dest->Pixel(2, 2), 0u);
  EXPECT_EQ(dest->Pixel(3, 6), 0u);
}

TEST(RuleDraw, ProgressMovesTheThresholdAcrossTheSourceAlpha) {
  auto source = MakeImage(2, 1, 0x80FFFFFF);
  auto full = MakeImage(2, 1, kBlack), none = MakeImage(2, 1, kBlack);
  // At progress 255 the source replaces the destination, alpha included.
  source->RuleDraw(full.get(), 0, 0, {0, 0, 2, 1}, 255, 2, {});
  EXPECT_EQ(full->Pixel(0, 0), 0x80FFFFFFu);
  source->RuleDraw(none.get(), 0, 0, {0, 0, 2, 1}, 0, 2, {});
  EXPECT_EQ(none->Pixel(0, 0), 0xFE010101u);  // the destination within 1/128
  auto unchanged = MakeImage(2, 1, kBlack);
  // Passing 8 instead of 2 leaves the black destination untouched.
  source->RuleDraw(unchanged.get(), 0, 0, {0, 0, 2, 1}, 255, 8, {});
  EXPECT_EQ(unchanged->Pixel(0, 0), kBlack);
}

TEST(FillRectEx, ModeShortcutsAndSaturatedAddColours) {
  struct Case {
    uint32_t colour;
    int mode;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x00123456, 2, 0xFF808080},  // alpha 0 in a blending mode: nothing
      {0x00123456, 1, 0x00123456},  // mode 1 stores the colour as it is
      {0xFF123456, 2, 0xFF123456},  // opaque alpha blend is a copy
      {0x80000000, 4, 0xBE3F3F3F},  // multiply: M = 0, then towards D by 63/128
  };
  // Each case fills opaque grey 0x808080 and checks the first of the two pixels.
  for (const Case& c : cases) {
    auto image = MakeImage(2, 1, 0xFF808080);
    image->FillRectEx({0, 0, 2, 1}, c.colour, c.mode, {});
    EXPECT_EQ(image->Pixel(0, 0), c.expected) << std::hex << c.colour << " mode " << c.mode;
  }
  auto image = MakeImage(2, 1, 0);
  // Each lane is added and held at 0xFF, so red 0xF0 + 0x20 stops at 0xFF, green 0x10 + 0x10 =
  // 0x20 and blue 0x20 + 0x20 = 0x40; with 300 passed, the alpha byte comes out 0xFF.
  image->FillRectAdd({0, 0, 2, 1}, 0x00F01020, 0x00201020, 300, 1, {});
  EXPECT_EQ(image->Pixel(1, 0), 0xFFFF2040u);
}

TEST(BlendColourInto, WritesTheBlendIntoTheDestinationOnly) {
  auto base = MakeImage(4, 1, kBlack);
  auto dest = MakeImage(4, 1, 0);
  // base is only read: half-white over its black lands in destination columns 1 and 2.
  base->BlendColourInto(dest.get(), {1, 0, 3, 1}, 0x80FFFFFF, 2);
  EXPECT_EQ(RowOf(*dest, 0), (std::vector<uint32_t>{0, 0xBE818181, 0xBE818181, 0}));
  EXPECT_EQ(base->Pixel(1, 0), kBlack);
}

TEST(Mix50, HalvesEachByteOfBoth) {
  auto dest = MakeImage(2, 1, 0x01FF0003);
  MakeImage(2, 1, 0xFF00FF03)->Mix50(dest.get(), 0, 0, {0, 0, 2, 1});
  // Each byte is halved before the sum, so 0x03 and 0x03 give 1 + 1 = 2, and 0x01 and 0xFF give 0
  // + 0x7F.
  EXPECT_EQ(dest->Pixel(0, 0), 0x7F7F7F02u);
}

TEST(CrossFade, WeightChoosesBetweenTheTwoImages) {
  auto self = MakeImage(2, 1, kWhite), other = MakeImage(2, 1, kBlack);
  auto dest = MakeImage(2, 1, 0);
  // Weight 255 gives self exactly; weight 0 gives other within one step, so black comes out as
  // 0x01 in each channel.
  self->CrossFade(dest.get(), other.get(), 255, 0, 0, {0, 0, 2, 1});
  EXPECT_EQ(dest->Pixel(0, 0), kWhite);
  self->CrossFade(dest.get(), other.get(), 0, 0, 0, {0, 0, 2, 1});
  EXPECT_EQ(dest->Pixel(0, 0), 0xFF010101u);
  auto small = MakeImage(1, 1, kBlack);
  dest = MakeImage(2, 1, 0);
  self->CrossFade(dest.get(), small.get(), 0, 0, 0, {0, 0, 2, 1});  // outside `other`
  // Even pixel (0, 0), which the 1 by 1 other does cover, stays 0: the whole draw is skipped.
  EXPECT_EQ(dest->Pixel(0, 0), 0u);
}

TEST(RuleFade, ReadsTheOtherImageAtTheDestinationAndNeedsItLargeEnough) {
  auto rule = MakeImage(2, 1, 0xFFFFFFFF);
  auto other = Numbered(4, 1);
  auto dest = MakeImage(4, 1, 0);
  rule->RuleFade(dest.get(), other.get(), 0, 2, 0, {0, 0, 2, 1});
  // Progress 0 shows `other` (within 1/128) at the destination position (2, 0).
  EXPECT_EQ(dest->Pixel(2, 0), 0xFF010103u);
  auto tooSmall = MakeImage(3, 1, kBlack);
  auto untouched = MakeImage(4, 1, 0);
  // other, 3 wide, cannot cover destination columns 2 and 3, so nothing is drawn at all.
  rule->RuleFade(untouched.get(), tooSmall.get(), 0, 2, 0, {0, 0, 2, 1});
  EXPECT_EQ(Pixels(*untouched), std::vector<uint32_t>(4, 0));
}

TEST(PixelRectangles, AlphaFromBlueAndSetAlphaRect) {
  auto image = MakeImage(5, 2, 0xFF112233);
  // Row 0 still has alpha 0xFF after this call, as the check of (2, 0) shows.
  image->SetAlphaRect({0, 0, 5, 1}, 999);
  image->SetAlphaRect({0, 1, 5, 2}, 0x40);
  EXPECT_EQ(image->Pixel(3, 1), 0x40112233u);
  EXPECT_EQ(image->Pixel(4, 1), 0xFF112233u);  // width 5: four columns
  auto mask = MakeImage(2, 1, 0x000000AB);
  // The 2 by 1 mask sets the alpha of columns 0 and 1 of row 0 from its blue byte 0xAB, and pixels
  // outside the mask keep theirs.
  image->AlphaFromBlue(mask.get());
  EXPECT_EQ(image->Pixel(1, 0), 0xAB112233u);
  EXPECT_EQ(image->Pixel(2, 0), 0xFF112233u);
  EXPECT_EQ(image->Pixel(0, 1), 0x40112233u);
}

TEST(OffsetContents, ShiftsAndFillsTheUncoveredArea) {
  auto image = Numbered(4, 2);
  // Shifting by (2, 1) moves source (0, 0) to (2, 1) and (1, 0) to (3, 1), and row 0 and columns 0
  // and 1 take the fill colour.
  image->OffsetContents(2, 1, 0xFF00FF00);
  EXPECT_EQ(image->Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(image->Pixel(2, 1), 0xFF000000u);
  EXPECT_EQ(image->Pixel(3, 1), 0xFF000001u);
}

}  // namespace
}  // namespace nax
