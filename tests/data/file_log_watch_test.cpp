// Which loads the file log counts: watched fragments on character boundaries, never the
// engine's own files, at most 0xFFFFFF, nothing while stopped.
#include <gtest/gtest.h>

#include <string>

#include "data/file_log_watch.h"
#include "data/label_log.h"

namespace nax {
namespace {

TEST(FileLogWatchTest, CountsLoadsOfWatchedFilesOnly) {
  TFileLogWatch watch;
  TLabelLog counts;
  watch.AddFragment("CG\\");
  for (const char* name :
       {"CG\\a01.png", "cg\\A01.PNG", "system\\cg\\x.png", "$$$cg\\y.png", "bg\\a01.png"}) {
    watch.Count(counts, name);
  }
  EXPECT_EQ(counts.Value("cg\\a01.png"), 2);
  EXPECT_EQ(counts.Count(), 1u);
}

TEST(FileLogWatchTest, FragmentsMatchWholeCharactersOnly) {
  TFileLogWatch watch;
  TLabelLog counts;
  // "ー" is 81 5B: its second byte is "[", which a byte search would find.
  watch.AddFragment("[");
  watch.Count(counts, "\x83\x5B\x83\x80.png");
  EXPECT_EQ(counts.Count(), 0u);
  watch.Count(counts, "a[1].png");
  EXPECT_EQ(counts.Value("a[1].png"), 1);
}

TEST(FileLogWatchTest, RemovingNeedsTheStoredTextAndResumingForgetsFragments) {
  TFileLogWatch watch;
  TLabelLog counts;
  watch.AddFragment("CG\\");
  watch.RemoveFragment("CG\\");  // stored lowered, so this removes nothing
  watch.Count(counts, "cg\\a.png");
  EXPECT_EQ(counts.Value("cg\\a.png"), 1);
  watch.RemoveFragment("cg\\");
  watch.Count(counts, "cg\\a.png");
  EXPECT_EQ(counts.Value("cg\\a.png"), 1);
}

TEST(FileLogWatchTest, StopsAtTheLimitAndWhileStopped) {
  TFileLogWatch watch;
  TLabelLog counts;
  watch.AddFragment("a");
  counts.Set("a.png", TFileLogWatch::kMaxCount, true);
  watch.Count(counts, "a.png");
  EXPECT_EQ(counts.Value("a.png"), TFileLogWatch::kMaxCount);
  counts.SetStopped(true);
  watch.Count(counts, "ab.png");
  EXPECT_EQ(counts.Value("ab.png"), -1);
}

TEST(FileLogWatchTest, SixtyFourFragmentsAtMost) {
  TFileLogWatch watch;
  for (int i = 0; i < 65; ++i) watch.AddFragment("f" + std::to_string(i));
  EXPECT_EQ(watch.Fragments().back(), "f63");
  watch.AddFragment("a_fragment_longer_than_15");
  EXPECT_EQ(watch.Fragments().back(), "f63");
}

}  // namespace
}  // namespace nax
