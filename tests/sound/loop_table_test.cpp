/*
 * These tests check LoopTable, which reads "*looptime" lines (in seconds) and "*loopsample" lines
 * (in samples) into start, end and limit for slots 0 to 15. The tests also cover picking the first
 * comment entry whose key is COMMENT, case-insensitively. TakeJump finds the earliest loop end
 * inside a block of output frames and counts jumps against each limit.
 */
#include "sound/loop_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;

struct ParseCase {
  const char* name;
  std::string text;
  int index;
  LoopEntry expected;
};

TEST(LoopTable, ReadsLoopLinesIntoExactSamples) {
  // Looptime values are converted at the rate given to Parse, for example 12.5 × 44100 = 551250. A
  // quoted or bracketed "1,5" stays one field, which reads as start 0.
  const ParseCase cases[] = {
      {"looptime in seconds", "*looptime,0,12.5,96.0,-1", 0, {551250, 4233600, -1}},
      {"loopsample as given", "*loopsample,1,441000,882000,2", 1, {441000, 882000, 2}},
      {"case, spaces and tabs", "*LoopSample, 2 ,\t441001 , 882001,3", 2, {441001, 882001, 3}},
      {"limit defaults to endless", "*looptime,3,1,2", 3, {44100, 88200, -1}},
      {"index defaults to 0", "*looptime,,1,2,4", 0, {44100, 88200, 4}},
      {"rest after // dropped", "*looptime,4,1,2 // ,7", 4, {44100, 88200, -1}},
      {"quoted commas stay in a field", "*looptime,5,\"1,5\",2,6", 5, {0, 88200, 6}},
      {"bracketed commas stay in a field", "*looptime,6,(1,5),2,6", 6, {0, 88200, 6}},
      {"a trail byte is no bracket", "*looptime,7,1" + "ー"_sj + ",2,8", 7, {0, 88200, 8}},
      {"looptime rounds to the sample", "*looptime,8,0.00001,1.5", 8, {0, 66150, -1}},
  };
  for (const ParseCase& c : cases) {
    // 44100 is the sample rate that looptime seconds are converted with.
    const LoopTable table = LoopTable::Parse(c.text, 44100);
    const LoopEntry& e = table.Entry(c.index);
    EXPECT_EQ(e.startSample, c.expected.startSample) << c.name;
    EXPECT_EQ(e.endSample, c.expected.endSample) << c.name;
    EXPECT_EQ(e.limit, c.expected.limit) << c.name;
  }
}

TEST(LoopTable, IgnoresOutOfRangeIndexesAndLetsLaterLinesReplace) {
  // Slots 16 and −1 are dropped, both CRLF and LF end a line, a second line for slot 15 replaces
  // the first, and the unknown "*other" key is ignored.
  const LoopTable table = LoopTable::Parse(
      "*looptime,16,1,2,1\r\n*looptime,-1,1,2,1\r\n*looptime,15,1,2,1\r\n"
      "*looptime,15,3,4,2\n*other,0,1,2,3\r\n",
      22050);
  EXPECT_EQ(table.Entry(15).startSample, 3 * 22050);
  EXPECT_EQ(table.Entry(15).endSample, 4 * 22050);
  EXPECT_EQ(table.Entry(15).limit, 2);
  // Slots never given read limit 0.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(table.Entry(i).limit, 0) << i;  // never given
}

TEST(LoopTable, TakesTheFirstCommentNamedComment) {
  // The key match ignores case, so the lower-case "comment=" entry wins over the later one and
  // TITLE is skipped. That gives 5 × 100 = 500.
  const std::vector<std::string> comments = {"TITLE=*looptime,0,1,2", "comment=*looptime,0,5,6",
                                             "COMMENT=*looptime,0,7,8"};
  const LoopTable table = LoopTable::FromComments(comments, 100);
  EXPECT_EQ(table.Entry(0).startSample, 500);
  EXPECT_EQ(table.Entry(0).endSample, 600);
}

TEST(LoopTable, AJumpCountsUpToItsLimitAndStartsAgainOnceItsEndIsPassed) {
  LoopTable table = LoopTable::Parse("*loopsample,0,100,200,2", 44100);
  // The block ends at 199, just short of the loop end at 200.
  EXPECT_FALSE(table.TakeJump(0, 199, 1));
  for (int pass = 0; pass < 2; ++pass) {
    // Each of the two jumps within the limit returns the entry and counts it.
    const auto jump = table.TakeJump(150, 250, 1);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->endSample, 200);
    EXPECT_EQ(jump->startSample, 100);
  }
  EXPECT_FALSE(table.TakeJump(150, 250, 1));  // limit reached: plays on
  // A block that starts past the loop end resets the count to 0.
  EXPECT_FALSE(table.TakeJump(201, 300, 1));  // passed: the count starts again
  EXPECT_EQ(table.Counter(0), 0);
  EXPECT_TRUE(table.TakeJump(0, 200, 1));  // both ends of the block count
  EXPECT_TRUE(table.TakeJump(200, 300, 1));
}

TEST(LoopTable, TheEarliestLoopEndJumpsAndFramesCountPerSample) {
  LoopTable table = LoopTable::Parse("*loopsample,0,0,300,-1\r\n*loopsample,1,50,250,-1", 22050);
  // The third argument is output frames per sample: ends 300 and 250 become 600 and 500, and the
  // earlier one, 500, is taken.
  const auto jump = table.TakeJump(400, 700, 2);  // output frames: ends at 600 and 500
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->endSample, 250);
  // The block ends at 499, so neither end at 500 nor at 600 lies inside it.
  EXPECT_FALSE(table.TakeJump(0, 499, 2));
}

}  // namespace
}  // namespace nax
