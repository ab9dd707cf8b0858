/*
 * Tests the helpers that read bracketed text codes in Shift-JIS message text, and the
 * line-breaking helpers. The code helpers parse integers and colours, split a code into its name
 * and arguments, find a code's closing bracket, detect visible characters and turn carriage
 * returns into new-line codes. The line-breaking helpers classify characters and decide whether a
 * character passes the line end. Several rows use double-byte characters whose trail byte equals
 * an ASCII bracket or backslash, so the helpers must step over whole characters.
 */
#include "graphics/objects/text_codes.h"

#include <gtest/gtest.h>

#include "graphics/objects/line_breaking.h"
#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;

// ParseCodeInteger allows spaces around a decimal. It returns nullopt for empty text, trailing
// garbage, or a space after "$", and only a colour accepts the "$" hex prefix.
TEST(TextCodes, ReadsIntegersAndColours) {
  struct Row {
    const char* arg;
    bool colour;
    std::optional<int32_t> value;
  } rows[] = {
      {" 12 ", false, 12},
      {"-5", false, -5},
      {"", false, std::nullopt},
      {"1x", false, std::nullopt},
      {"$10", false, std::nullopt},  // only colours take "$"
      {"$ff0000", true, 0xFF0000},
      {"$FFFFFFFF", true, -1},
      {"$1FF00FF00", true, int32_t(0xFF00FF00)},  // read as 64 bits, the low 32 kept
      {"$ ff", true, std::nullopt},               // what "%8x" would have written
      {"255", true, 255},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ParseCodeInteger(row.arg, row.colour), row.value) << row.arg;
}

TEST(TextCodes, SplitsAtTheCommasOutsideNestedCodes) {
  // The name is trimmed and lower-cased. Each argument is trimmed, and the comma inside the nested
  // code does not split. rest is everything after the first comma and keeps that comma's following
  // space.
  SplitCode split = SplitTextCode(" RB, [c,$ff]漢, かん "_sj);
  EXPECT_EQ(split.name, "rb");
  EXPECT_EQ(split.args, (std::vector<std::string_view>{"[c,$ff]漢"_sj, "かん"_sj}));
  EXPECT_EQ(split.rest, " [c,$ff]漢, かん"_sj);
  EXPECT_EQ(SplitTextCode("n").args.size(), 0u);
  // "ー" is 81 5B: its trail byte never opens a bracket.
  EXPECT_EQ(SplitTextCode("pc,ー,x"_sj).args, (std::vector<std::string_view>{"ー"_sj, "x"}));
  // FindTextCode looks a name up in the code table and returns nullptr for an unknown name.
  EXPECT_EQ(FindTextCode("lim")->group, 2);
  EXPECT_EQ(FindTextCode("rc")->bit, 64);
  EXPECT_EQ(FindTextCode("x"), nullptr);
}

// CodeEnd returns the index just past the matching bracket; for "[a,[b]]c" that is 7. When the
// code is unclosed, or ends on a lone lead byte, it returns the text length.
TEST(TextCodes, FindsTheClosingBracketOfNestedCodes) {
  struct Row {
    std::string text;
    size_t end;
  } rows[] = {
      {"[a,[b]]c", 7},    {"[pc,ー]x"_sj, 7},  // ー 81 5B
      {"[pc,ソ]x"_sj, 7},                      // ソ 83 5C
      {"[a,[b]", 6},                           // unclosed: to the end
      {"[\x81", 2},                            // a lone lead byte at the end
  };
  for (const Row& row : rows) EXPECT_EQ(CodeEnd(row.text, 0), row.end) << row.text;
}

// Codes are skipped whole, even nested ones. A space, a stray "]" or the base text of a ruby code
// counts as visible.
TEST(TextCodes, VisibleTextAndCarriageReturns) {
  struct Visible {
    std::string text;
    bool visible;
  } visible[] = {{"", false},  {"[n][p,1,2]", false}, {"[c,1] ", true}, {"[rb,漢,x]"_sj, true},
                 {"]a", true}, {"[[n]]", false}};
  for (const Visible& row : visible)
    EXPECT_EQ(HasVisibleCharacters(row.text), row.visible) << row.text;

  // Each CR LF pair and each lone CR becomes one "[n]", so "\r\r\n" gives two.
  struct Returns {
    std::string text, converted;
  } returns[] = {
      {"a\r\nb", "a[n]b"},
      {"a\rb", "a[n]b"},
      {"\r\x82\xa0", "[n]\x82\xa0"},  // the byte after a lone CR is kept
      {"a\r", "a[n]"},
      {"\r\r\n", "[n][n]"},
  };
  for (const Returns& row : returns) EXPECT_EQ(CarriageReturnsToNewLines(row.text), row.converted);
}

// ClassifyForBreak sorts one whole character into opener, space, closer or other. The long vowel
// mark is other, while the wave dash, the dash and small "ッ" are closers.
TEST(LineBreaking, ClassifiesWholeCharacters) {
  struct Row {
    std::string character;
    BreakClass kind;
  } rows[] = {
      {"「"_sj, BreakClass::kOpener}, {"(", BreakClass::kOpener},
      {"　"_sj, BreakClass::kSpace},  {" ", BreakClass::kSpace},
      {"」"_sj, BreakClass::kCloser}, {"～"_sj, BreakClass::kCloser},
      {"―"_sj, BreakClass::kCloser},  {"ッ"_sj, BreakClass::kCloser},
      {"?", BreakClass::kCloser},     {"ー"_sj, BreakClass::kOther},
      {"あ"_sj, BreakClass::kOther},  {"a", BreakClass::kOther},
      {"\x81", BreakClass::kOther},  // a lead byte alone is not the first half of a closer
  };
  // These assertions pin the two-byte encodings of the wave dash and the dash that the closer rows
  // depend on.
  EXPECT_EQ("～"_sj, "\x81\x60");
  EXPECT_EQ("―"_sj, "\x81\x5C");
  for (const Row& row : rows) EXPECT_EQ(ClassifyForBreak(row.character), row.kind) << row.character;
}

// Each row rounds a midpoint halfway case to even, and −0.5 rounds to 0. AtLineEnd is true once
// the rounded value reaches the extent: 320 against 320 is true, and 319 is false.
TEST(LineBreaking, RoundsTheMiddleOfTheCharacterToEven) {
  struct Row {
    int bytes;
    int32_t size, pitch, pen, extent;
    bool atEnd;
  } rows[] = {
      {2, 32, 0, 256, 320, true},                          // 64 + 256 = 320
      {2, 32, 0, 255, 320, false}, {1, 1, 0, 0, 2, true},  // 1.5 rounds to 2
      {1, 1, 0, 1, 3, false},                              // 2.5 rounds to 2
      {1, 1, 0, 2, 4, true},                               // 3.5 rounds to 4
      {1, 1, 0, -2, 0, true},                              // -0.5 rounds to 0, not down to -1
      {2, 10, 2, 0, 24, true},                             // (4 × 12) / 2
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AtLineEnd(row.bytes, row.size, row.pitch, row.pen, row.extent), row.atEnd)
        << row.bytes << " " << row.pen;
  }
}

}  // namespace
}  // namespace nax
