// The backlog's ring: the last 256 messages by age, trailing line codes dropped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/backlog_records.h"

namespace nax {
namespace {

// 300 messages in, 256 kept with the newest first: At(255) is 300 - 255 = 45, and an index past
// the end gives an empty record with volume 0.
TEST(BacklogRecordsTest, KeepsTheLast256ByAge) {
  TNaxLogData backlog;
  for (int i = 1; i <= 300; ++i) backlog.Add({.text = std::to_string(i)});
  EXPECT_EQ(backlog.Count(), 256u);
  EXPECT_EQ(backlog.At(0).text, "300");
  EXPECT_EQ(backlog.At(255).text, "45");
  EXPECT_EQ(backlog.At(256).text, "");
  EXPECT_EQ(backlog.At(256).volume, 0);
  backlog.Clear();
  EXPECT_EQ(backlog.Count(), 0u);
}

// Only codes at the very end that start with n are dropped, all of them; "[r]", codes followed by
// text, and a lone closing bracket stay.
TEST(BacklogRecordsTest, DropsTrailingCodesThatBeginWithN) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a[n]", "a"},      {"a[n][nr]", "a"}, {"a[r]", "a[r]"},
      {"a[n]b", "a[n]b"}, {"]", "]"},        {"a]", "a]"},
  };
  for (const auto& [given, kept] : cases) EXPECT_EQ(WithoutTrailingLineCodes(given), kept) << given;
}

}  // namespace
}  // namespace nax
