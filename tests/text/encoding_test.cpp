/*
 * Checks the CP932 conversions against fixed byte rows: the Microsoft mapping of 0x5C, 0x7E and
 * the NEC extensions, the substitute for unmappable or broken input in each direction, a round
 * trip through UTF-8, strict validity, and that a _sj literal is converted only once.
 */
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace nax::text {
namespace {

TEST(Encoding, Cp932ToUnicode) {
  struct Row {
    const char* name;
    std::string cp932;
    std::u32string unicode;
  };
  // A broken pair costs only its lead byte: in "\x83 x" the space is outside the trail range, so
  // it survives after the substitute.
  const Row rows[] = {
      {"backslash stays a backslash", "\x5C", U"\\"},
      {"tilde stays a tilde", "\x7E", U"~"},
      {"wave dash is the full-width tilde", "\x81\x60", U"\uFF5E"},
      {"NEC circled one", "\x87\x40", U"\u2460"},
      {"so", "\x83\x5C", U"\u30BD"},
      {"half-width katakana", "\xB1", U"\uFF71"},
      {"0x80 is substituted",
       "a\x80"
       "b",
       U"a\uFFFD"
       "b"},
      {"0xA0 is substituted", "\xA0", U"\uFFFD"},
      {"0xFD is substituted", "\xFD", U"\uFFFD"},
      {"lone lead byte at the end", "a\x83", U"a\uFFFD"},
      {"lead byte before a non-trail", "\x83 x", U"\uFFFD x"},
  };
  for (const Row& row : rows) EXPECT_EQ(Cp932ToUtf32(row.cp932), row.unicode) << row.name;
}

TEST(Encoding, RoundTripsThroughUtf8) {
  const std::string samples[] = {"\x83\x5C", "\x87\x40", "\x81\x60", "C:\\data\\x.s",
                                 "\x93\xfa\x96\x7b\x8c\xea"};
  for (const std::string& cp932 : samples) EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(cp932)), cp932);
  EXPECT_EQ(Cp932ToUtf8("\x93\xfa\x96\x7b\x8c\xea"), "日本語");
}

TEST(Encoding, UnmappableUnicodeBecomesSubstitute) {
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                        "b"),
            "a?b");                     // an emoji
  EXPECT_EQ(Utf8ToCp932("\xC3"), "?");  // cut UTF-8
}

TEST(Encoding, LiteralsConvertOnce) {
  const std::string& first = "確認"_sj;
  EXPECT_EQ(first, "\x8a\x6d\x94\x46");
  // The same literal yields the very same string object, because the converted bytes live in one
  // function-local static.
  EXPECT_EQ(&first, &"確認"_sj);
}

TEST(Encoding, Validity) {
  EXPECT_TRUE(IsValidCp932("abc\x83\x5C"));
  EXPECT_FALSE(IsValidCp932("\xFD"));
  EXPECT_FALSE(IsValidCp932("\x83"));
}

}  // namespace
}  // namespace nax::text
