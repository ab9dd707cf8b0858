#include <gtest/gtest.h>

#include "plugins/regexp/regexp.h"
#include "text/encoding.h"

namespace nax {
namespace {

std::string Sj(std::string_view utf8) { return text::Utf8ToCp932(utf8); }

struct TranslateRow {
  const char* expression;
  const char* text;
  const char* result;  // nullptr: no character was found
};

TEST(RegExpTranslate, WorksOnCharacters) {
  const TranslateRow rows[] = {
      {"tr/a-z/A-Z/", "abcソ", "ABCソ"},
      {"tr/ぁ-ん/ァ-ン/", "ひらがなabc", "ヒラガナabc"},  // ranges run over code points
      {"tr/abc/xy/", "abc", "xyy"},                       // the last replacement repeats
      {"tr/abc//d", "aXbYc", "XY"},
      {"tr/ab/x/d", "abc", "xc"},
      {"tr/a//", "banana", "banana"},  // counts, changes nothing
      {"tr/a-z//s", "aabbcc", "abc"},
      {"tr/a-zA-Z//cd", "a1-bソ", "ab"},
      {"tr/a-zA-Z/ /cs", "a--b  c", "a b c"},
      {"tr/a-z/_/c", "a b!ソ", "a_b__"},
      {"tr/a\\-z/123/", "a-z", "123"},  // an escaped dash is a character
      {"tr{ア}{A}", "アイ", "Aイ"},
      {"tr/A/B/", "ア", nullptr},  // never the trail byte of ア
      {"tr/x/y/", "abc", nullptr},
  };
  TBRegExp regexp;
  for (const TranslateRow& row : rows) {
    bool found = regexp.Substitute(Sj(row.expression), Sj(row.text));
    EXPECT_EQ(found, row.result != nullptr) << row.expression;
    EXPECT_EQ(RegExpSubstitute(regexp, Sj(row.expression), Sj(row.text)),
              Sj(row.result ? row.result : row.text))
        << row.expression << " on " << row.text;
  }
}

TEST(RegExpTranslate, KeepsUnmappableBytes) {
  TBRegExp regexp;
  ASSERT_TRUE(regexp.Substitute("tr/a/b/",
                                "\x80"
                                "a\xFD\x40"));
  EXPECT_EQ(regexp.Result(),
            "\x80"
            "b\xFD\x40");
}

}  // namespace
}  // namespace nax
