/*
 * Tests SharedRandom, a table of 32-bit entries with a position that Draw advances before reducing
 * the entry by its bound. Replace overwrites entries from little-endian bytes and rewinds the
 * position. RuntimeRandom is a seeded generator whose Below stays under its bound.
 */
#include "data/shared_random.h"
#include "data/runtime_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace nax {
namespace {

// The table is built in, so these entries are the same at every run.
TEST(SharedRandom, BuiltInTableIsTheSameAtEveryRun) {
  SharedRandom random;
  EXPECT_EQ(random.Entry(0), 0);
  EXPECT_EQ(random.Entry(1), 67387906);
  EXPECT_EQ(random.Entry(2), 1849087502);
  EXPECT_EQ(random.Entry(3), 435039309);
}

// The bytes give entries 0, 17, -17 and 10. Draw moves to the next entry before using it, so the
// first draw reads entry 1: 17 mod 5 = 2. A negative bound gives the remainder by its magnitude
// minus half of it: 10 mod 6 = 4, minus 3, is 1. Draw(0) returns 0 but still advances, to position
// 4.
TEST(SharedRandom, DrawAdvancesFirstThenReduces) {
  SharedRandom random;
  random.Replace(
      std::vector<uint8_t>{0, 0, 0, 0, 17, 0, 0, 0, 0xEF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0});
  EXPECT_EQ(random.Draw(5), 2);       // entry 1 = 17
  EXPECT_EQ(random.Draw(5), -2);      // entry 2 = -17: the remainder keeps the entry's sign
  EXPECT_EQ(random.Draw(-6), 4 - 3);  // entry 3 = 10: 10 mod 6 minus 6 div 2
  EXPECT_EQ(random.Draw(0), 0);
  EXPECT_EQ(random.Position(), 4u);
}

// Only whole 4-byte entries are replaced. The stray two bytes are ignored, entry 1 keeps its
// built-in value, and the position returns to 0.
TEST(SharedRandom, AShortFileReplacesOnlyWhatItHolds) {
  SharedRandom builtIn;
  SharedRandom random;
  random.Draw(1);
  random.Replace(std::vector<uint8_t>{7, 0, 0, 0, 9, 9});  // one whole entry and a stray half
  EXPECT_EQ(random.Entry(0), 7);
  EXPECT_EQ(random.Entry(1), builtIn.Entry(1));
  EXPECT_EQ(random.Position(), 0u);
}

TEST(SharedRandom, ExtremeValuesHaveDefinedResults) {
  SharedRandom random;
  random.Replace(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80});  // entry 1 = INT32_MIN
  // The work is done in 64 bits, so nothing overflows: -2^31 mod 2^31 is 0, and minus 2^30 the
  // result is -2^30.
  EXPECT_EQ(random.Draw(INT32_MIN), -(int64_t(1) << 31) % (int64_t(1) << 31) - (int64_t(1) << 30));
}

// Bounds run from 1 to the largest 32-bit value. Equal seeds must give equal sequences, a
// neighbouring seed a different one, and Below(0) returns 0.
TEST(RuntimeRandom, ASeedGivesOneSequenceOfDrawsBelowTheBound) {
  RuntimeRandom first(1234), again(1234), other(1235);
  std::vector<uint32_t> drawn, repeated, otherDrawn;
  for (uint32_t n : {1u, 2u, 6u, 100u, 16777215u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 50; ++i) {
      drawn.push_back(first.Below(n));
      repeated.push_back(again.Below(n));
      otherDrawn.push_back(other.Below(n));
      EXPECT_LT(drawn.back(), n);
    }
  }
  EXPECT_EQ(drawn, repeated);
  EXPECT_NE(drawn, otherDrawn);
  EXPECT_EQ(first.Below(0), 0u);
}

}  // namespace
}  // namespace nax
