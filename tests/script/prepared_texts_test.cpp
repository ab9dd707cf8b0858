#include "script/prepared_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace nax {
namespace {

std::string Made(std::string_view text) { return std::string(text) + "!"; }

// A form in use survives however many texts are prepared meanwhile; once none is in use the
// cache starts again, and every text still finds its own form (never a stale recent one).
TEST(PreparedTexts, FormsInUseOutliveAFullCacheAndTextsFindTheirOwn) {
  PreparedTexts<std::string> texts;
  {
    const auto held = texts.Get("held", Made);
    for (int i = 0; i < 10000; ++i) texts.Get(std::to_string(i), Made);
    EXPECT_EQ(*held, "held!");
  }
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10000; ++i) {
      const std::string text = std::to_string(i);
      ASSERT_EQ(*texts.Get(text, Made), text + "!");
    }
  }
  // Texts of every length up to a few words, differing only in their last byte.
  for (size_t size = 1; size < 40; ++size) {
    std::string a(size, 'x'), b(size, 'x');
    b.back() = 'y';
    EXPECT_EQ(*texts.Get(a, Made), a + "!");
    EXPECT_EQ(*texts.Get(b, Made), b + "!");
  }
}

}  // namespace
}  // namespace nax
