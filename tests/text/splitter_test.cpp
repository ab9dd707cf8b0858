#include "text/splitter.h"

#include <gtest/gtest.h>

namespace nax::text {
namespace {

using Pieces = std::vector<std::string>;

TEST(Splitter, SplitsOnlyOutsideQuotesAndBrackets) {
  struct Row {
    std::string_view text;
    char separator;
    Pieces pieces;
  };
  const Row rows[] = {
      {"a,(b,c),d", ',', {"a", "(b,c)", "d"}},
      {"go,\"x,y\",[1,2],{a,b}", ',', {"go", "\"x,y\"", "[1,2]", "{a,b}"}},
      {"a,", ',', {"a", ""}},
      {"", ',', {""}},
      {"a,,b", ',', {"a", "", "b"}},
      {"x)),y", ',', {"x))", "y"}},  // unbalanced closers do not go negative
      {"\x83\x5C"
       "a\\b",
       '\\',
       {"\x83\x5C"
        "a",
        "b"}},                           // the pair's 0x5C is not a separator
      {"\"(\",b", ',', {"\"(\"", "b"}},  // a bracket inside quotes does not nest
  };
  for (const Row& row : rows)
    EXPECT_EQ(SplitOutsideQuotes(row.text, row.separator), row.pieces) << row.text;
}

TEST(Splitter, TrimsPiecesWhenAsked) {
  EXPECT_EQ(SplitOutsideQuotes(" a ,\tb\r\n", ',', PieceTrim::kTrim), (Pieces{"a", "b"}));
  EXPECT_EQ(Trim("  \x81\x40 "), "\x81\x40");
}

}  // namespace
}  // namespace nax::text
