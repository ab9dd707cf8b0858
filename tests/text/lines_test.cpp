#include "text/lines.h"

#include <gtest/gtest.h>

namespace nax::text {
namespace {

using Lines = std::vector<std::string>;

TEST(Lines, SplitAtEveryKindOfLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(SplitLines("\n\r"), (Lines{"", ""}));  // LF then a lone CR: two empty lines
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("\x83\x0A"), (Lines{"\x83"}));  // a lone lead byte before LF
}

}  // namespace
}  // namespace nax::text
