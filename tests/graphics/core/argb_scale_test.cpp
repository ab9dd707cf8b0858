#include <gtest/gtest.h>

#include <climits>

#include "graphics/core/argb_image.h"
#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;
using testing::Pixels;

TEST(Resample, OpaqueWhiteComesOutAs251BecauseTheWeightsSumTo127) {
  auto source = MakeImage(8, 8, 0xFFFFFFFF);
  auto dest = MakeImage(16, 16, 0x12345678);
  source->Resample(dest.get(), {0, 0, 16, 16}, {0, 0, 8, 8});
  EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(256, 0xFBFBFBFB));
}

TEST(Resample, InterpolatesBetweenNeighboursAndClearsUncoveredArea) {
  auto source = MakeImage(2, 1, 0);
  source->Row(0)[0] = 0x00000000;
  source->Row(0)[1] = 0x00FE00FE;
  auto dest = MakeImage(8, 4, 0xFFFFFFFF);
  source->Resample(dest.get(), {4, 2, 8, 3}, {0, 0, 2, 1});
  // x = i × 512 in 1/1024: pixel 1 weighs the right neighbour by 64/127.
  EXPECT_EQ(dest->Pixel(5, 2), 0x007E007Eu);  // (254 × 64) >> 7 = 127, then (127 × 127) >> 7
  EXPECT_EQ(dest->Pixel(0, 0), 0u);           // filled, since the destination starts past column 1
  EXPECT_EQ(dest->Pixel(7, 3), 0xFFFFFFFFu);  // the fill covers the source's size only
}

TEST(ShrinkAverage, AveragesEachBlockIncludingAlpha) {
  auto source = MakeImage(4, 2, 0);
  const uint32_t values[4] = {0x00000000, 0x40404040, 0x80808080, 0xC0C0C0C0};
  for (int x = 0; x < 4; ++x) {
    source->Row(0)[x] = values[x];
    source->Row(1)[x] = values[3 - x];
  }
  auto dest = MakeImage(2, 1, 0);
  source->ShrinkAverage(dest.get(), {0, 0, 2, 1}, {0, 0, 4, 2});
  EXPECT_EQ(dest->Pixel(0, 0), 0x60606060u);  // (0 + 64 + 192 + 128) / 4
  EXPECT_EQ(dest->Pixel(1, 0), 0x60606060u);
}

TEST(Blur, KeepsFlatImagesAndSpreadsAPointSymmetrically) {
  auto flat = MakeImage(6, 5, 0x80402010);
  flat->Blur(5, 3);
  EXPECT_EQ(Pixels(*flat), std::vector<uint32_t>(30, 0x80402010));

  auto point = MakeImage(9, 9, 0);
  point->Row(4)[4] = 0xFFFFFFFF;
  point->Blur(3, 3);  // radius 1: two 3 × 3 passes reach two pixels out
  EXPECT_NE(point->Pixel(2, 2), 0u);
  EXPECT_EQ(point->Pixel(1, 4), 0u);
  EXPECT_EQ(point->Pixel(2, 4), point->Pixel(6, 4));
  EXPECT_EQ(point->Pixel(4, 2), point->Pixel(4, 6));
  EXPECT_EQ(point->Pixel(4, 4), 0x1C1C1C1Cu);  // ⌊255 / 9⌋ after the first pass, kept by the second
}

TEST(Blur, SmallAndHugeRadiiAreDefined) {
  auto image = MakeImage(3, 3, 0xFF000000);
  image->Row(1)[1] = 0xFFFFFFFF;
  const auto before = Pixels(*image);
  image->Blur(1, -7);  // both radii 0: nothing
  EXPECT_EQ(Pixels(*image), before);
  image->Blur(INT_MAX, INT_MAX);  // the window sums still fit: a uniform, defined result
  EXPECT_EQ(image->Pixel(0, 0), image->Pixel(2, 2));
}

TEST(ZoomInPlace, ScalesAboutAPoint) {
  auto image = MakeImage(8, 8, 0xFFFFFFFF);
  image->ZoomInPlace(4, 4, 0.5, 0.5);
  EXPECT_EQ(image->Pixel(4, 4), 0xFBFBFBFBu);
  EXPECT_EQ(image->Pixel(0, 0), 0u);  // outside the shrunk picture
}

TEST(Flip, MirrorsEitherAxis) {
  auto image = MakeImage(3, 2, 0);
  for (int i = 0; i < 6; ++i) image->Pixels()[i] = uint32_t(i);
  image->Flip(true, false);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{2, 1, 0, 5, 4, 3}));
  image->Flip(false, true);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{5, 4, 3, 2, 1, 0}));
}

}  // namespace
}  // namespace nax
