// Every drawing operation with arguments far outside the images: under the sanitizers
// any access outside a pixel store or any overflow fails these tests.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "graphics/core/argb_image.h"
#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;

// Calls every rectangle operation once with the given numbers.
void DrawEverything(TARGB8888& source, TARGB8888& dest, const int (&v)[8], int mode) {
  // Both rectangles take their numbers from v, so an extreme value lands in any of a rectangle's
  // four fields depending on its slot.
  const Rect a{v[0], v[1], v[2], v[3]}, b{v[4], v[5], v[6], v[7]};
  const BlendArgs blend{0x102030, 0x808080, 200, mode};
  // The clip band's limits come from v too, so the first may exceed the second or both may lie
  // outside dest.
  const ClipBand band{v[4], v[7]};
  source.DrawEx(&dest, v[0], v[1], b, blend, band);
  source.StretchDraw(&dest, a, b, blend, band);
  source.RotateDraw(&dest, v[0], v[1], b, v[2], v[3], v[6], blend, band);
  // The second rotation has fixed, moderate angle and scales, so that only the position and the
  // rectangle are extreme.
  source.RotateDraw(&dest, v[0], v[1], b, 300, 5000, 3000, blend, band);
  source.RuleDraw(&dest, v[0], v[1], b, v[2], mode, band);
  dest.FillRectEx(a, 0x80FFFFFF, mode, band);
  dest.FillRectAdd(a, 0x10101010, uint32_t(v[3]), v[2], mode, band);
  source.BlendColourInto(&dest, a, 0x80123456, mode);
  source.Mix50(&dest, v[0], v[1], b);
  source.CrossFade(&dest, &dest, v[2], v[0], v[1], b);
  source.RuleFade(&dest, &source, v[3], v[0], v[1], b);
  dest.SetAlphaRect(a, v[5]);
  source.Resample(&dest, a, b);
  source.ShrinkAverage(&dest, a, b);
  // The surface is 7 × 5 pixels of 4 bytes with 28-byte rows; the second call writes the same
  // bytes as 16-bit pixels.
  uint32_t surface[7 * 5] = {};
  source.WriteToSurface({7, 5, 28, reinterpret_cast<uint8_t*>(surface), 32, 0xFF00}, v[0], v[1], b);
  source.WriteToSurface({7, 5, 28, reinterpret_cast<uint8_t*>(surface), 16, 0x7E0}, v[2], v[3], b);
}

TEST(ImageRobustness, ExtremeCoordinatesAreClippedAway) {
  auto source = MakeImage(9, 7, 0x80FF8040), dest = MakeImage(11, 6, 0xFF000000);
  // Values at and next to the int limits, where adding a size to a position would overflow, plus a
  // few in range.
  const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 3, INT_MAX - 1, INT_MAX};
  for (int first : extremes) {
    for (int second : extremes) {
      // Each pair (first, second) is spread over all eight slots in both orders, so each extreme
      // appears as a position and as a size.
      const int v[8] = {first, second, second, first, first, first, second, second};
      DrawEverything(*source, *dest, v, 2);
    }
  }
  // The whole-image operations get out-of-range points and factors of ±1e300 once, after the loop.
  dest->ZoomInPlace(INT_MAX, INT_MIN, 1e300, -1e300);
  dest->OffsetContents(INT_MIN, INT_MAX, 0);
  dest->Saturation(1e300);
  dest->BrightnessContrast(-1e300, 1e300);
  dest->Levels(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
}

TEST(ImageRobustness, RandomRectanglesStayInsideTheImages) {
  std::mt19937 random(99);
  auto source = MakeImage(13, 9, 0x80FF8040), dest = MakeImage(10, 12, 0xFF000000);
  for (int round = 0; round < 3000; ++round) {
    int v[8];
    // Values from −15 to 24 put rectangles partly or wholly outside the 13 × 9 and 10 × 12 images,
    // negative numbers included; the mode runs from 0 to 9.
    for (int& value : v) value = int(random() % 40) - 15;
    DrawEverything(*source, *dest, v, int(random() % 10));
  }
  // Shifted by (3, 2) onto the same image, so reads and writes overlap.
  source->Draw(source.get(), 3, 2, {0, 0, 13, 9});  // onto itself, overlapping
}

}  // namespace
}  // namespace nax
