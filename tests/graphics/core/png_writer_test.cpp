/*
 * Checks EncodePng by decoding its output with libpng instead of the engine's own reader. Every
 * channel, alpha included, and the row order of a 3 × 2 image must survive the round trip. A zero
 * width, a negative height or a null pixel pointer must each give an empty buffer.
 */
#include "graphics/core/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

namespace nax {
namespace {

// Decodes with libpng's simplified reader, independent of the engine's own reader.
std::vector<uint32_t> DecodeRgba(const std::vector<uint8_t>& file, int& width, int& height) {
  // libpng's simplified API needs a zeroed png_image with its version set before begin_read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  // Setting the format after begin_read makes finish_read convert to this layout, whatever the
  // file stores.
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  // A row stride of 0 lets libpng use the minimal stride for this width and format.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

TEST(PngWriter, KeepsEveryChannelAndTheRowOrder) {
  const std::vector<uint32_t> pixels = {0xFF102030, 0x80FFFFFF, 0x00000000,
                                        0x12345678, 0xFEDCBA98, 0xFF0000FF};
  std::vector<uint8_t> file = EncodePng(pixels.data(), 3, 2);
  ASSERT_GT(file.size(), 8u);
  // Byte 1 of every PNG signature is 'P'.
  EXPECT_EQ(file[1], 'P');
  int width = 0, height = 0;
  EXPECT_EQ(DecodeRgba(file, width, height), pixels);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

TEST(PngWriter, RefusesEmptyOrMissingPixels) {
  uint32_t pixel = 0;
  EXPECT_TRUE(EncodePng(&pixel, 0, 1).empty());
  EXPECT_TRUE(EncodePng(&pixel, 1, -1).empty());
  EXPECT_TRUE(EncodePng(nullptr, 1, 1).empty());
}

}  // namespace
}  // namespace nax
