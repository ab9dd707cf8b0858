/*
 * Tests byte-pair packing and expanding: round trips at both block-length widths, a hand-built
 * table whose pairs nest deeply, and malformed inputs that must make ExpandBytePairs fail.
 * TableWith and Block write the wire format directly. A pair table comes first, in which a byte
 * above 127 skips codes. Then come a little-endian 32-bit code count and the codes themselves.
 */
#include "data/byte_pair.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace nax {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A fixed seed makes the same bytes on every run, so failures repeat.
Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = uint8_t(generator());
  return bytes;
}

// Prose-like data: a small alphabet with many repeated pairs.
Bytes RepetitiveText(size_t size) {
  std::string text;
  while (text.size() < size) text += "the quick brown fox jumps over the lazy dog; ";
  text.resize(size);
  return BytesOf(text);
}

// A pair table of literals but for `pairs` (code, left, right), in the wire format.
Bytes TableWith(const std::vector<std::array<uint8_t, 3>>& pairs) {
  Bytes table;
  int index = 0;
  for (const auto& [code, left, right] : pairs) {
    // A skip leaves count 0, so one entry follows it; next to the last entry, count 0 does.
    table.push_back(code > index ? uint8_t(127 + (code - index)) : 0);
    table.push_back(left);
    table.push_back(right);
    index = code + 1;
  }
  while (index < 256) {
    int skip = std::min(256 - index, 128);
    table.push_back(uint8_t(127 + skip));
    index += skip;
    if (index < 256) {  // a skip that does not end the table is followed by one entry
      // The entry after a skip is its own code as a single byte, so that code stands for itself.
      table.push_back(uint8_t(index));
      ++index;
    }
  }
  return table;
}

Bytes Block(Bytes table, const Bytes& codes) {
  // The code count goes in as four bytes, lowest first.
  for (int i = 0; i < 4; ++i) table.push_back(uint8_t(codes.size() >> (8 * i)));
  table.insert(table.end(), codes.begin(), codes.end());
  return table;
}

TEST(BytePairs, PackedDataExpandsToTheOriginal) {
  struct Row {
    const char* what;
    Bytes data;
  };
  const Row rows[] = {
      {"empty", {}},
      {"one byte", {0x5C}},
      {"repetitive, several blocks", RepetitiveText(20000)},
      {"every byte value: blocks close at 200 distinct", RandomBytes(3000, 1)},
      {"one value repeated", Bytes(9000, 0xAA)},
  };
  for (BlockLength width : {BlockLength::k32Bit, BlockLength::k16Bit}) {
    for (const Row& row : rows) {
      Bytes packed = PackBytePairs(row.data, width);
      std::optional<Bytes> expanded = ExpandBytePairs(packed, row.data.size(), width);
      ASSERT_TRUE(expanded) << row.what;
      EXPECT_EQ(*expanded, row.data) << row.what;
    }
  }
  // Repeated text must pack to under half its size.
  EXPECT_LT(PackBytePairs(RepetitiveText(8000)).size(), 4000u);
}

TEST(BytePairs, ExpandsNestedPairsThroughTheStack) {
  // 0x80 = "ab", 0x81 = 0x80 'c', and a left-leaning chain 0x82..0xFF each adding 'd'.
  std::vector<std::array<uint8_t, 3>> pairs = {{0x80, 'a', 'b'}, {0x81, 0x80, 'c'}};
  for (int code = 0x82; code <= 0xFF; ++code)
    pairs.push_back({uint8_t(code), uint8_t(code - 1), 'd'});
  std::optional<Bytes> out = ExpandBytePairs(Block(TableWith(pairs), {0x81, 'x', 0xFF}), 1000);
  ASSERT_TRUE(out);
  // 0x81 expands to "abc", then 'x' comes as is, then 0xFF unwinds to "abc" followed by 126 'd'
  // bytes, one for each code from 0x82 to 0xFF.
  EXPECT_EQ(std::string(out->begin(), out->end()),
            "abcx"
            "abc" +
                std::string(0xFF - 0x81, 'd'));
}

TEST(BytePairs, MalformedInputFailsInsteadOfOverrunning) {
  Bytes valid = Block(TableWith({{0x80, 'a', 'b'}}), {0x80, 0x80, 'c'});  // "ababc"
  ASSERT_TRUE(ExpandBytePairs(valid, 5));

  struct Row {
    const char* what;
    Bytes packed;
    size_t maxOutput;
  };
  std::vector<Row> rows = {
      {"skips past code 255", Block({0xFF, 0x80, 0xFF}, {}), 100},
      {"a run of entries past code 255", Block({0xFF, 0x80, 0x7F}, {}), 100},
      {"pair table cut short", {0xFF, 0x00, 0x81}, 100},
      {"cyclic pairs overflow the stack",
       Block(TableWith({{0x80, 0x81, 'x'}, {0x81, 0x80, 'y'}}), {0x80}), 1u << 20},
      {"output longer than allowed", valid, 4},
  };
  // Each cut drops one to three of the last codes, so fewer codes remain than the count of 3 says.
  for (size_t cut = valid.size() - 3; cut < valid.size(); ++cut) {
    rows.push_back({"packed bytes cut short", Bytes(valid.begin(), valid.begin() + cut), 100});
  }
  for (const Row& row : rows) EXPECT_FALSE(ExpandBytePairs(row.packed, row.maxOutput)) << row.what;
}

}  // namespace
}  // namespace nax
