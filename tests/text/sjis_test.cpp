#include "text/sjis.h"

#include <gtest/gtest.h>

namespace nax::text {
namespace {

// ソ is 0x83 0x5C: its trail byte is the backslash's code.
constexpr std::string_view kSo = "\x83\x5C";
// ア is 0x83 0x41: its trail byte is an 'A'.
constexpr std::string_view kA = "\x83\x41";

TEST(Sjis, LeadByteRanges) {
  struct Row {
    uint8_t byte;
    bool common;
    bool counted;
  };
  const Row rows[] = {
      {0x80, false, false}, {0x81, true, true},   {0x9F, true, true}, {0xA0, false, false},
      {0xDF, false, false}, {0xE0, true, true},   {0xFC, true, true}, {0xFD, true, false},
      {0xFF, true, false},  {0x5C, false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsLeadByte(row.byte), row.common) << int(row.byte);
    EXPECT_EQ(IsCountedLeadByte(row.byte), row.counted) << int(row.byte);
  }
}

TEST(Sjis, SteppingKeepsPairsTogether) {
  std::string text = std::string("a") + std::string(kSo) + "\\";
  EXPECT_EQ(CountChars(text), 3u);
  EXPECT_EQ(NextChar(text, 1), 3u);
  EXPECT_EQ(CharOffset(text, 2), 3u);
  EXPECT_EQ(CharOffset(text, 9), text.size());
  // A lead byte in the last position stands alone and never steps past the end.
  EXPECT_EQ(CharLength("a\x83", 1), 1u);
  EXPECT_EQ(NextChar("a\x83", 1), 2u);
  EXPECT_EQ(CharLength("a", 5), 0u);
}

TEST(Sjis, CutNeverSplitsAPair) {
  std::string text = "ab" + std::string(kSo) + "c";
  EXPECT_EQ(CutToBytes(text, 3), "ab");
  EXPECT_EQ(CutToBytes(text, 4), "ab" + std::string(kSo));
  EXPECT_EQ(CutToBytes(text, 99), text);
  EXPECT_EQ(CutToBytes("\x83", 1), "\x83");
}

TEST(Sjis, CaseFoldingLeavesTrailBytesAlone) {
  std::string mixed = "AbC" + std::string(kA) + "Z";
  EXPECT_EQ(ToLower(mixed), "abc" + std::string(kA) + "z");
  EXPECT_EQ(ToUpper("ab" + std::string("\x83\x61")), "AB\x83\x61");
  EXPECT_TRUE(EqualsIgnoringCase("StartUp.s", "STARTUP.S"));
  // ア and ヂ (0x83 0x61) differ only in a trail byte's case: never equal.
  EXPECT_FALSE(EqualsIgnoringCase(kA, "\x83\x61"));
  EXPECT_LT(CompareIgnoringCase("abc", "ABD"), 0);
}

// The comparison orders as the lowered copies would, byte by byte as unsigned values.
TEST(Sjis, ComparisonIgnoringCaseOrdersAsLoweredTexts) {
  struct Case {
    std::string a, b;
    int order;
  };
  const std::string a(kA);
  const Case cases[] = {
      {"Name", "nAME", 0},
      {"abc", "ABD", -1},
      {"abcd", "ABC", 1},
      {"", "", 0},
      {"", "a", -1},
      {"Z", "a", 1},        // 'z' after 'a' once lowered
      {"[", "a", -1},       // '[' sorts before 'a' but after 'A'
      {a, "\x83\x61", -1},  // a trail byte keeps its case
      {"x" + a, "X" + a, 0},
      {"\x83",
       "\x83"
       "A",
       -1},                    // a lone lead byte at the end stands alone
      {"\x83Z", "\x83z", -1},  // after a lead byte, 'Z' is a trail byte
      {"\xE0" + a, "a", 1},    // bytes above 0x7F sort after ASCII
  };
  for (const Case& c : cases) {
    const int order = CompareIgnoringCase(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.order == 0) << c.a << " vs " << c.b;
  }
}

TEST(Sjis, FindStartsOnCharacterBoundaries) {
  // The backslash inside ソ is not a backslash.
  std::string text = std::string(kSo) + "x\\";
  EXPECT_EQ(Find(text, "\\"), 3u);
  EXPECT_EQ(Find("aBc", "b"), std::string_view::npos);
  EXPECT_EQ(Find("aBc", "b", 0, true), 1u);
  EXPECT_EQ(Find("abab", "ab", 1), 2u);
  EXPECT_EQ(Find("ab", ""), 0u);
}

TEST(Sjis, NameHashFoldsCaseFirst) {
  // 'a' * 1 + 'b' * 2
  EXPECT_EQ(NameHash("ab"), 97u + 98u * 2);
  EXPECT_EQ(NameHash("AB"), NameHash("ab"));
  // A trail byte keeps its case; the letter after the pair is folded.
  EXPECT_EQ(NameHash(std::string(kA) + "B"), 0x83u + 0x41u * 2 + 98u * 3);
  // A lead byte in the last place stands alone.
  EXPECT_EQ(NameHash("B\x83"), 98u + 0x83u * 2);
  // The weight wraps at 256: the byte at index 255 has weight 0.
  std::string longName(256, '\0');
  longName[255] = 'x';
  EXPECT_EQ(NameHash(longName), 0u);
}

}  // namespace
}  // namespace nax::text
