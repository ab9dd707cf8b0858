/*
 * Checks TARGB8888::WriteToSurface against raw memory. The 5 × 2 colour image is converted into a
 * 32-bit surface and into two 16-bit layouts told apart by their green mask, and the resulting
 * words are compared. It is then written into a 24-bit surface at an offset and checked byte by
 * byte. An 8-bit surface must stay untouched, and RowParity::kEven must write only the even
 * surface rows.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/core/argb_image.h"
#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;

// A 5 × 2 image whose first row is red, green, blue, white, grey at alpha 0x40.
std::unique_ptr<TARGB8888> Colours() {
  auto image = MakeImage(5, 2, 0);
  const uint32_t row[5] = {0x40FF0000, 0x4000FF00, 0x400000FF, 0x40FFFFFF, 0x40808080};
  for (int y = 0; y < 2; ++y) std::memcpy(image->Row(y), row, sizeof row);
  return image;
}

template <typename Word>
std::vector<Word> Words(const std::vector<uint8_t>& bytes, int count) {
  std::vector<Word> words(count);
  // Copying bytes instead of casting the buffer avoids any alignment assumption; bytes must hold
  // at least count words.
  std::memcpy(words.data(), bytes.data(), count * sizeof(Word));
  return words;
}

TEST(WriteToSurface, ConvertsToEachFormatInItsUnits) {
  auto image = Colours();
  struct Case {
    int bits;
    uint32_t greenMask;
    std::vector<uint32_t> expected;  // the first row's words (16-, 24- or 32-bit)
  };
  const Case cases[] = {
      {32, 0xFF00, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0}},  // pairs
      {16, 0x07E0, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0}},                  // groups of four
      {16, 0x03E0, {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0}},
  };
  for (const Case& c : cases) {
    const int bytes = c.bits / 8;
    // Zeroed so that pixels not written read back as 0.
    std::vector<uint8_t> memory(size_t(8 * bytes * 2), 0);
    image->WriteToSurface({8, 2, 8 * bytes, memory.data(), c.bits, c.greenMask}, 0, 0,
                          {0, 0, 5, 2});
    std::vector<uint32_t> words;
    // 16-bit words are widened so one expected vector type serves every case.
    if (bytes == 4)
      words = Words<uint32_t>(memory, 5);
    else
      for (uint16_t w : Words<uint16_t>(memory, 5)) words.push_back(w);
    EXPECT_EQ(words, c.expected) << c.bits << " bits";
  }
  std::vector<uint8_t> memory(3 * 8 * 2, 0);
  // Destination (1, 1) with a pitch of 24 starts at byte 24 + 1 × 3 = 27, and the source's fifth
  // pixel lands at x 5, byte 24 + 15.
  image->WriteToSurface({8, 2, 24, memory.data(), 24, 0}, 1, 1, {0, 0, 5, 2});
  EXPECT_EQ(memory[24 + 3], 0x00);  // (1, 1) is red: bytes B, G, R
  EXPECT_EQ(memory[24 + 5], 0xFF);
  EXPECT_EQ(memory[24 + 15 + 2], 0x80);  // the fifth pixel is written too
  std::vector<uint8_t> untouched(64, 0);
  image->WriteToSurface({8, 2, 32, untouched.data(), 8, 0}, 0, 0, {0, 0, 5, 2});
  EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0));
}

TEST(WriteToSurface, HalfFrameDrawingWritesOneParityOfSurfaceRows) {
  auto image = MakeImage(2, 4, 0xFF102030);
  std::vector<uint32_t> memory(8, 0);
  // A pitch of 8 bytes is two pixels, so surface rows 0 and 2 get the colour and rows 1 and 3 stay
  // 0.
  image->WriteToSurface({2, 4, 8, reinterpret_cast<uint8_t*>(memory.data()), 32, 0}, 0, 0,
                        {0, 0, 2, 4}, {.rows = RowParity::kEven});
  EXPECT_EQ(memory,
            (std::vector<uint32_t>{0xFF102030, 0xFF102030, 0, 0, 0xFF102030, 0xFF102030, 0, 0}));
}

}  // namespace
}  // namespace nax
