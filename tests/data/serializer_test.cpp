/*
 * Tests Serializer, which runs one Sync function as a writer or a reader over a MemoryStream, so
 * both directions share a single field order. The written bytes are compared with the same fields
 * written through MemoryStream's own writers. On reading, a version above the given maximum, a
 * count the remaining bytes cannot hold or a read past the end fails the reader for good. Fields
 * read after a failure come back empty.
 */
#include "data/serializer.h"

#include <gtest/gtest.h>

#include <array>

namespace nax {
namespace {

// The one-byte underlying type makes Byte write a single byte, which is why the expected bytes
// hold WriteU8(7) for kBlue.
enum class Colour : uint8_t { kRed = 1, kBlue = 7 };

struct Sample {
  uint8_t u8 = 0;
  int8_t i8 = 0;
  uint16_t u16 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  uint64_t u64 = 0;
  int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  bool flag = false;
  Colour colour = Colour::kRed;
  std::array<uint8_t, 3> block{};
  std::string text;
  std::string shortText;
  uint32_t version = 0;

  // Version stores the maximum, 2, when writing and refuses larger values when reading. Zeros(2)
  // adds two zero bytes that hold no field.
  void Sync(Serializer& s) {
    s.Version(version, 2);
    s.U8(u8);
    s.I8(i8);
    s.U16(u16);
    s.I16(i16);
    s.U32(u32);
    s.I32(i32);
    s.U64(u64);
    s.I64(i64);
    s.F32(f32);
    s.F64(f64);
    s.Bool(flag);
    s.Byte(colour);
    s.Bytes(block);
    s.Zeros(2);
    s.String16(text);
    s.ShortString(shortText, 6);
  }
  bool operator==(const Sample&) const = default;
};

// shortText begins with 83 5C, a Shift-JIS character whose trail byte equals a backslash. version
// starts at 0 so the test can see the writer set it.
Sample Filled() {
  return {0xAB,
          -2,
          0x1234,
          -3,
          0x89ABCDEF,
          -4,
          0x0102030405060708ull,
          -5,
          1.5f,
          -2.25,
          true,
          Colour::kBlue,
          {9, 8, 7},
          "text",
          "\x83\x5Cxyz",
          0};
}

// The bytes the same fields give through the stream's own writers.
std::vector<uint8_t> ExpectedBytes() {
  // Follows Sync's order field by field. The bool is written as byte 1 and Zeros as two literal
  // zero bytes.
  MemoryStream out;
  out.WriteU32(2);
  out.WriteU8(0xAB);
  out.WriteI8(-2);
  out.WriteU16(0x1234);
  out.WriteI16(-3);
  out.WriteU32(0x89ABCDEF);
  out.WriteI32(-4);
  out.WriteU64(0x0102030405060708ull);
  out.WriteI64(-5);
  out.WriteF32(1.5f);
  out.WriteF64(-2.25);
  out.WriteU8(1);
  out.WriteU8(7);
  out.Write(std::vector<uint8_t>{9, 8, 7});
  out.Write(std::vector<uint8_t>{0, 0});
  out.WriteString16("text");
  out.WriteShortString("\x83\x5Cxyz", 6);
  return out.TakeBytes();
}

// Sync sets the version to 2 while writing, and the reader must use up the stream exactly to reach
// AtEnd.
TEST(Serializer, OneSyncFunctionWritesAndReadsTheSameLayout) {
  Sample written = Filled();
  MemoryStream stream;
  Serializer writer = Serializer::Writing(stream);
  written.Sync(writer);
  ASSERT_TRUE(writer.Ok());
  EXPECT_EQ(stream.Bytes(), ExpectedBytes());
  EXPECT_EQ(written.version, 2u);

  stream.Seek(0);
  Sample read;
  Serializer reader = Serializer::Reading(stream);
  read.Sync(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(read, written);
}

// Every prefix shorter than the full stream fails. In each of them shortText, the last field,
// comes back empty even though Filled set it first. With only the final byte missing, text still
// reads whole.
TEST(Serializer, AReadPastTheEndFailsForGoodAndLeavesLaterFieldsEmpty) {
  const std::vector<uint8_t> bytes = ExpectedBytes();
  for (size_t size = 0; size < bytes.size(); ++size) {
    MemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(size)));
    Sample read = Filled();
    Serializer reader = Serializer::Reading(cut);
    read.Sync(reader);
    EXPECT_FALSE(reader.Ok()) << size;
    EXPECT_EQ(read.shortText, "") << size;
  }
  // A short string whose field runs past the end is empty even where its length byte fits.
  MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  Sample read = Filled();
  Serializer reader = Serializer::Reading(stream);
  read.Sync(reader);
  EXPECT_EQ(read.text, "text");
  EXPECT_EQ(read.shortText, "");
}

// Each row holds a 4-byte version, a 4-byte count of one-byte items and one item byte 0xEE. A
// count of 1 fits the single remaining byte, while 2 and -1 do not. After any failure the item
// read leaves it at 0.
TEST(Serializer, RefusesNewerVersionsAndImpossibleCounts) {
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  const Row rows[] = {
      {"version 1 of 2", {1, 0, 0, 0, 1, 0, 0, 0, 0xEE}, true},
      {"version 3 of 2", {3, 0, 0, 0, 1, 0, 0, 0, 0xEE}, false},
      {"count the bytes hold", {2, 0, 0, 0, 1, 0, 0, 0, 0xEE}, true},
      {"count beyond the bytes", {2, 0, 0, 0, 2, 0, 0, 0, 0xEE}, false},
      {"negative count", {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE}, false},
  };
  for (const Row& row : rows) {
    MemoryStream stream(row.bytes);
    Serializer reader = Serializer::Reading(stream);
    uint32_t version = 0;
    int32_t count = 0;
    uint8_t item = 0;
    reader.Version(version, 2);
    reader.Count(count, 1);
    reader.U8(item);
    EXPECT_EQ(reader.Ok(), row.ok) << row.what;
    EXPECT_EQ(item, row.ok ? 0xEE : 0) << row.what;
  }
}

}  // namespace
}  // namespace nax
