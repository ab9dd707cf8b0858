/*
 * Tests for the block scrambler. ScrambleBytes changes each whole 8-byte block of a buffer in
 * place under a 32-bit seed and leaves any shorter tail as it was, and UnscrambleBytes with the
 * same seed restores the input. MakeKeyCheckBlock and KeyCheckBlockMatches tie a check block to a
 * single seed.
 */
#include "data/byte_scrambler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nax {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters of a string into a byte vector, so buffers compare with == and print on
// failure.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One seed shared by every test here, so results can be compared across calls.
constexpr uint32_t kCodeKey = 52846;

TEST(ByteScrambler, KnownBlocksAndUntouchedTail) {
  Bytes bytes = BytesOf("ABCDEFGHIJKLMNOPQ");
  // 17 bytes hold 17 / 8 = 2 whole blocks covering bytes 0 to 15, so only 'Q' at index 16 keeps
  // its plain value.
  ScrambleBytes(bytes, kCodeKey);
  // Two whole blocks, lane 0 first, little-endian; the 17th byte stays.
  const Bytes expected = {0x23, 0xfe, 0xd9, 0xb4, 0x27, 0xfa, 0xdd, 0xb8, 0x33,
                          0xef, 0x82, 0x6a, 0x33, 0xef, 0x82, 0x7a, 'Q'};
  EXPECT_EQ(bytes, expected);
  UnscrambleBytes(bytes, kCodeKey);
  EXPECT_EQ(bytes, BytesOf("ABCDEFGHIJKLMNOPQ"));
}

TEST(ByteScrambler, RoundTripsEveryLengthAndLeavesShortRangesAlone) {
  // The lengths sit around the 8-byte boundary: less than a block (0, 3, 7), exactly one or two
  // blocks (8, 16), one past a block (9), one short of two (15), and a longer run.
  for (size_t length : {0u, 3u, 7u, 8u, 9u, 15u, 16u, 100u}) {
    Bytes plain(length);
    for (size_t i = 0; i < length; ++i) plain[i] = uint8_t(i * 7 + 1);
    Bytes bytes = plain;
    ScrambleBytes(bytes, kCodeKey);
    // Rounds down to whole blocks: 15 / 8 * 8 = 8, and 7 / 8 * 8 = 0.
    size_t covered = length / 8 * 8;
    EXPECT_EQ(Bytes(bytes.begin() + covered, bytes.end()),
              Bytes(plain.begin() + covered, plain.end()))
        << length;
    // The buffer stays equal to the input exactly when no whole block exists.
    EXPECT_EQ(bytes == plain, covered == 0) << length;
    UnscrambleBytes(bytes, kCodeKey);
    EXPECT_EQ(bytes, plain) << length;
  }
  Bytes abc = BytesOf("abc");
  ScrambleBytes(abc, kCodeKey);
  EXPECT_EQ(abc, BytesOf("abc"));
}

TEST(ByteScrambler, EachBlockDependsOnThePlainBlockBefore) {
  Bytes first(24, 0x11), second(24, 0x11);
  second[0] = 0x12;
  ScrambleBytes(first, kCodeKey);
  ScrambleBytes(second, kCodeKey);
  // Only byte 0 of the first block differs, so a difference in the second block shows that its
  // output depends on the block before it.
  EXPECT_NE(Bytes(first.begin() + 8, first.begin() + 16),
            Bytes(second.begin() + 8, second.begin() + 16));
}

TEST(ByteScrambler, KeyCheckBlockBindsTheSeed) {
  auto block = MakeKeyCheckBlock(kCodeKey);
  EXPECT_TRUE(KeyCheckBlockMatches(block, kCodeKey));
  EXPECT_FALSE(KeyCheckBlockMatches(block, kCodeKey + 1));
  // A block one byte short fails the check even under the right seed.
  EXPECT_FALSE(KeyCheckBlockMatches(std::span(block).first(31), kCodeKey));
  EXPECT_NE(MakeKeyCheckBlock(kCodeKey), MakeKeyCheckBlock(kEngineScrambleSeed));
}

}  // namespace
}  // namespace nax
