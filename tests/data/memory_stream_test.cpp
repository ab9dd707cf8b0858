/*
 * Tests MemoryStream, a byte buffer with a position. Fields are written and read little-endian.
 * Reads that would run past the end fail without moving and mark the stream failed. Seeks outside
 * the buffer are refused. Writes overwrite existing bytes and then grow the buffer. Short strings
 * are cut so that a two-byte Shift-JIS character is never split.
 */
#include "data/memory_stream.h"

#include <gtest/gtest.h>

namespace nax {
namespace {

TEST(MemoryStream, FieldsRoundTripLittleEndian) {
  MemoryStream out;
  out.WriteU8(0xAB);
  out.WriteU16(0x1234);
  out.WriteI32(-2);
  out.WriteU64(0x0102030405060708ull);
  out.WriteF32(1.5f);
  out.WriteString16("abc");
  out.WriteShortString("xy", 8);
  EXPECT_EQ(out.Bytes()[1], 0x34);  // low byte first
  // A 16-bit string takes a 2-byte length plus its 3 bytes, and the short string always fills its
  // whole 8-byte field.
  EXPECT_EQ(out.Size(), 1u + 2 + 4 + 8 + 4 + 5 + 8);

  MemoryStream in(out.Bytes());
  uint8_t u8;
  uint16_t u16;
  int32_t i32;
  uint64_t u64;
  float f32;
  std::string s16, shortString;
  ASSERT_TRUE(in.ReadU8(u8) && in.ReadU16(u16) && in.ReadI32(i32) && in.ReadU64(u64) &&
              in.ReadF32(f32) && in.ReadString16(s16) && in.ReadShortString(shortString, 8));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(u64, 0x0102030405060708ull);
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(s16, "abc");
  EXPECT_EQ(shortString, "xy");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.Failed());
}

TEST(MemoryStream, ReadingPastTheEndFailsWithoutReading) {
  MemoryStream in(std::string_view("\x01\x02\x03", 3));
  uint32_t value = 99;
  EXPECT_FALSE(in.ReadU32(value));
  // A failed read zeroes the target, keeps the position and sets Failed.
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(in.Position(), 0u);
  EXPECT_TRUE(in.Failed());

  MemoryStream lying(
      std::string_view("\xFF\xFF"
                       "ab",
                       4));  // claims 65535 bytes
  std::string text;
  // The length prefix claims 65535 bytes but only 2 follow, so nothing is read.
  EXPECT_FALSE(lying.ReadString16(text));
  EXPECT_TRUE(text.empty());

  MemoryStream shortField(
      std::string_view("\x09"
                       "abc",
                       4));  // length beyond its field
  // The stored length 9 exceeds the 3 bytes that follow in the 4-byte field, so only those 3 bytes
  // are returned.
  EXPECT_TRUE(shortField.ReadShortString(text, 4));
  EXPECT_EQ(text, "abc");
}

TEST(MemoryStream, SeekStaysInRange) {
  MemoryStream stream(std::string_view("abcd"));
  // An offset of -1 from the end of a 4-byte buffer lands at 3.
  EXPECT_TRUE(stream.Seek(-1, MemoryStream::Origin::kEnd));
  EXPECT_EQ(stream.Position(), 3u);
  EXPECT_FALSE(stream.Seek(5));
  EXPECT_FALSE(stream.Seek(-4, MemoryStream::Origin::kCurrent));
  EXPECT_FALSE(stream.Seek(INT64_MAX, MemoryStream::Origin::kEnd));
  // Each refused seek leaves the position where it was.
  EXPECT_EQ(stream.Position(), 3u);
  char buffer[4];
  // ReadSome returns the count it actually read, here the single byte left.
  EXPECT_EQ(stream.ReadSome(buffer, 4), 1u);
}

TEST(MemoryStream, WritesOverwriteThenGrow) {
  MemoryStream stream(std::string_view("abcd"));
  stream.Seek(2);
  // "XY" overwrites "cd", and "Z" extends the buffer by one byte.
  stream.WriteBytes("XYZ");
  EXPECT_EQ(stream.View(), "abXYZ");
}

TEST(MemoryStream, LongStringsAreCutOnCharacterBoundaries) {
  std::string text = "a" + std::string(200, '\x83');  // pairs of 0x83 0x83
  MemoryStream stream;
  stream.WriteShortString(text, 5);  // room for 4 bytes: "a" and one pair
  stream.Seek(0);
  std::string back;
  ASSERT_TRUE(stream.ReadShortString(back, 5));
  // "a" plus one pair takes 3 of the 4 bytes; a second pair would need 5, so it is dropped whole.
  EXPECT_EQ(back, "a\x83\x83");
}

}  // namespace
}  // namespace nax
