/*
 * Tests two text helpers: FormatOneArgument, which applies a printf-like format to exactly one
 * integer or text argument and yields nothing when the format cannot be served by that one
 * argument, and the half-width and full-width conversions, checked both ways on a complete table
 * of half-width forms. Texts are written in UTF-8 and converted to CP932 before each call and back
 * after, so widths and precisions count CP932 bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "script/format_command.h"
#include "script/width_conversion.h"
#include "text/encoding.h"

namespace nax {
namespace {

struct FormatCase {
  std::string_view format;
  // An integer here makes the argument an integer; without one, the text is passed instead.
  std::optional<int32_t> integer;  // else the text below is the argument
  std::string_view text;
  std::optional<std::string_view> expected;  // nothing: the formatting fails
};

TEST(FormatCommandTest, SpecifiersFormatTheOneArgumentOrFail) {
  const FormatCase cases[] = {
      {"%d", 42, "", "42"},
      {"[%5d]", 42, "", "[   42]"},
      {"[%-5d]", 42, "", "[42   ]"},
      {"[%05d]", 42, "", "[   42]"},  // a leading 0 is only a digit of the width
      {"%.3d", 42, "", "042"},
      {"%.3d", -42, "", "-042"},
      {"%.16d", 1, "", "0000000000000001"},
      {"%.17d", 1, "", "1"},
      {"%d", INT32_MIN, "", "-2147483648"},
      {"%u", -1, "", "4294967295"},
      {"%x", -1, "", "FFFFFFFF"},
      {"%.4X", 255, "", "00FF"},
      {"%D", 7, "", "7"},
      {"%0:d+%0:d", 7, "", "7+7"},
      {"%*:d", 0, "", "0"},
      {"100%%", 1, "", "100%"},
      {"%s", std::nullopt, "abc", "abc"},
      {"[%.2s]", std::nullopt, "abc", "[ab]"},
      {"[%5.1s]", std::nullopt, "abc", "[    a]"},
      {"%.3s", std::nullopt, "あい", "あ"},  // a pair is never cut in half
      {"%.1s", std::nullopt, "あい", ""},
      {"%*d", 7, "", std::nullopt},  // the width takes the only argument
      {"%1:d", 7, "", std::nullopt},
      {"%d%d", 7, "", std::nullopt},
      {"%s", 7, "", std::nullopt},
      {"%d", std::nullopt, "7", std::nullopt},
      {"%f", 7, "", std::nullopt},
      {"abc%", 7, "", std::nullopt},
      {"%65536d", 7, "", std::nullopt},
  };
  // Each CP932 kana is two bytes, so "%.3s" of two kana keeps one whole character and "%.1s" keeps
  // none.
  for (const FormatCase& row : cases) {
    const std::string text = text::Utf8ToCp932(row.text);
    const FormatArgument argument{row.integer.has_value(), row.integer.value_or(0), text};
    const std::optional<std::string> formatted = FormatOneArgument(row.format, argument);
    ASSERT_EQ(formatted.has_value(), row.expected.has_value()) << row.format;
    if (formatted) EXPECT_EQ(text::Cp932ToUtf8(*formatted), *row.expected) << row.format;
  }
  // The widest width that is accepted is 65535: the result is exactly that many bytes, while 65536
  // in the table fails.
  EXPECT_EQ(FormatOneArgument("%65535d", {true, 1, {}})->size(), 65535u);
}

TEST(WidthConversionTest, EveryHalfWidthFormGoesToFullWidthAndBack) {
  const std::string half = text::Utf8ToCp932(
      " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｯｬｭｮ"
      "1234567890-^\\!\"#$%&()=~|@[`{;:]+*},./<>?_'"
      "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ");
  // The first three lines hold 150 one-byte forms; the last holds 25 voiced kana, each written as
  // a kana byte plus a mark byte, so 50 bytes.
  ASSERT_EQ(half.size(), 150u + 50u);
  const std::string full = ToFullWidth(half);
  // Each of the 150 forms and each of the 25 kana-plus-mark pairs becomes one two-byte character:
  // 2 * 175 = 350 bytes.
  EXPECT_EQ(full.size(), 2 * (150u + 25u));
  EXPECT_EQ(ToHalfWidth(full), half);
  // A lone voiced mark and a carriage return both become an ideographic space, so this check runs
  // one way only.
  EXPECT_EQ(text::Cp932ToUtf8(ToFullWidth(text::Utf8ToCp932("\"`',.\\~ﾞ\r"))), "”‘’、．￥～　　");
}

}  // namespace
}  // namespace nax
