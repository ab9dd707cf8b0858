/*
 * Checks that NameValueFile splits text into lines at \r\n, \n or a lone \r, splits each line at
 * its first "=", and looks names up exactly as written apart from ASCII case. Integer and Boolean
 * accept only strict forms and otherwise give the fallback. Set, Remove and Text rewrite the lines
 * in place.
 */
#include "engine/name_value_file.h"

#include <gtest/gtest.h>

namespace nax {
namespace {

TEST(NameValueFile, FindsTheFirstLineWhoseUntrimmedNameMatchesIgnoringCase) {
  // The comment line and the final line with no ending both count among the seven lines.
  NameValueFile file(
      "; comment\r\n"
      "Width = 1\r\n"
      "width=2\n"
      "WIDTH=3\r"
      "Title=a=b\r\n"
      "\x83\x41=katakana a\r\n"
      "Empty=");
  EXPECT_EQ(file.Find("Width"), "2");  // "Width " is another name: no trimming
  EXPECT_EQ(file.Find("Width "), " 1");
  EXPECT_EQ(file.Value("title"), "a=b");
  EXPECT_EQ(file.Value("Empty"), "");
  // Find tells a present but empty value apart from a missing name, which Value alone cannot do.
  EXPECT_TRUE(file.Find("Empty"));
  EXPECT_FALSE(file.Find("; comment"));  // a line without "=" defines nothing
  EXPECT_FALSE(file.Find("\x83\x61"));   // folding never touches a trail byte
  EXPECT_EQ(file.Value("\x83\x41"), "katakana a");
  EXPECT_EQ(file.Lines().size(), 7u);
}

TEST(NameValueFile, ReadsIntegersAsDecimalOrDollarHexadecimal) {
  struct Row {
    std::string_view value;
    int32_t expected;
  };
  // Any other spelling gives the fallback 99: spaces, a decimal above INT32_MAX, a bare "$", a
  // "0x" prefix or a fraction. Up to eight hex digits fill 32 bits, so "$ffffffff" reads as -1,
  // while nine digits are rejected.
  const Row rows[] = {
      {"12", 12},
      {"-5", -5},
      {"+7", 7},
      {"$1F", 31},
      {"$ffffffff", -1},
      {"-$10", -16},
      {"2147483647", INT32_MAX},
      {" 5", 99},
      {"5 ", 99},
      {"", 99},
      {"abc", 99},
      {"2147483648", 99},
      {"--5", 99},
      {"$", 99},
      {"$123456789", 99},
      {"0x10", 99},
      {"1.5", 99},
  };
  for (const Row& row : rows) {
    NameValueFile file("N=" + std::string(row.value));
    EXPECT_EQ(file.Integer("n", 99), row.expected) << '"' << row.value << '"';
  }
  EXPECT_EQ(NameValueFile().Integer("n", 99), 99);
}

TEST(NameValueFile, ReadsBooleansAsTrueOrFalseInAnyCase) {
  struct Row {
    std::string_view value;
    bool fallback;
    bool expected;
  };
  // With fallback true, "yes" still comes back true only because it is not read at all.
  const Row rows[] = {{"true", false, true}, {"FALSE", true, false}, {"True", false, true},
                      {"1", false, false},   {"yes", true, true},    {" TRUE", false, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(NameValueFile("B=" + std::string(row.value)).Boolean("B", row.fallback), row.expected)
        << row.value;
  }
}

TEST(NameValueFile, RewritingKeepsUnknownLinesAndOrder) {
  NameValueFile file("# player settings\nfpslimit=60\nUnknown=1\nGone=1\n\nGone=2\n");
  file.Set("FPSLimit", "30");  // in place, in the writer's spelling
  file.Set("Added", "x");
  file.Remove("gone");  // every duplicate, so none takes the removed line's place
  // Text ends every line with \r\n although the input used \n; the blank line stays and the added
  // key goes last.
  EXPECT_EQ(file.Text(), "# player settings\r\nFPSLimit=30\r\nUnknown=1\r\n\r\nAdded=x\r\n");
  EXPECT_FALSE(file.Find("Gone"));
}

}  // namespace
}  // namespace nax
