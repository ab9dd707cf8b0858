/*
 * Tests the stream bank (snd) and the effect bank (dsnd) through the scene interpreter. SetUp
 * writes three generated Ogg files into the game folder; each test selects channels with \scp or
 * array variables, runs commands, then checks either query answers through Ask or the channel
 * settings read straight from sound_. Played ends the sound session so the output samples can be
 * examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/core/rounding.h"
#include "script/objects/object_manager.h"
#include "tests/script/scene_objects/scene_fixture.h"

namespace nax::testing {
namespace {

// 441 Hz: a period is 100 frames, and the loop runs over whole periods.
const test::OggRecipe kLoop{
    "synth 2 sine 441 vol 0.5", 44100, 2, {"COMMENT=*loopsample,0,4400,88200,-1"}};
// A plain two-second tone without a loop.
const test::OggRecipe kTwoSeconds{"synth 2 sine 330 vol 0.5", 44100, 2, {}};
// Half a second long, short enough for the effect channel tests.
const test::OggRecipe kShort{"synth 0.5 sine 500 vol 0.5", 44100, 2, {}};
// Frames the stream ring holds before a started stream is heard.
constexpr size_t kLeadInFrames = 16384 / 8;

class SoundCommandsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    PutSound("loop.ogg", kLoop);
    PutSound("two.ogg", kTwoSeconds);
    PutSound("short.ogg", kShort);
  }
  int32_t Ask(const std::string& query) {
    // EXPECT rather than ASSERT: a refused query is reported, but the test goes on and reads
    // whatever ResultInt[0] holds.
    EXPECT_TRUE(Run(query)) << query;
    return Integer();
  }
};

TEST_F(SoundCommandsTest, ElementsAddressTheChannelOfTheirIndex) {
  // se is a two-element snd array; element 1 addresses stream channel 1, so channel 0 stays empty.
  ASSERT_TRUE(Run("\\var,snd,se[2]\\scp,se[1]\\l,\"two.ogg\""));
  EXPECT_EQ(sound_->StreamSettings(1).name, "two.ogg");
  EXPECT_EQ(sound_->StreamSettings(0).name, "");
  ASSERT_TRUE(Run("\\scp,snd[1]\\?l"));
  EXPECT_EQ(Text(), "two.ogg");
  // The two-second file answers a length of 2000 ms.
  EXPECT_EQ(Ask("\\tt"), 2000);
  EXPECT_EQ(Text(), "") << "tt empties the texts";
  ASSERT_TRUE(Run("\\t,5\\v,100,0"));
  EXPECT_EQ(script_->Objects().Find("0_se,1")->DescribeState(),
            "file(two.ogg)state(1)vol(100)type(5)");
  EXPECT_EQ(Ask("\\?t"), 5);
}

// The loop goes on without a gap: every period is like the one before it.
TEST_F(SoundCommandsTest, ALoopedStreamPlaysOnWithoutASeam) {
  ASSERT_TRUE(Run("\\scp,snd[3]\\l,\"loop.ogg\"\\p,1"));
  // \p,1 plays looped and \?p answers 2 for it, where a single play answers 1.
  EXPECT_EQ(Ask("\\?p"), 2);
  Listen(4500);
  // The level heard now, in 256ths, for both sides and for one; none on a silent channel.
  for (int which : {2, 0}) {
    const int32_t level = Ask("\\?nv," + std::to_string(which));
    EXPECT_GT(level, 0);
    // The query rounds 256 times the channel's level, so a level of 0.5 answers 128.
    EXPECT_EQ(level, RoundToInt32(256 * sound_->StreamLevel(3, which)));
  }
  EXPECT_EQ(Ask("\\scp,snd[4]\\?nv,2"), 0);
  const std::vector<int16_t> played = Played();
  // Two interleaved samples per frame are skipped for the frames buffered before sound is heard.
  const size_t start = kLeadInFrames * 2;
  // More than eight seconds of stereo past the lead-in, four times the file's length, so the loop
  // point is crossed.
  ASSERT_GT(played.size(), start + 44100 * 8);
  int worst = 0;
  int loudest = 0;
  // 200 samples are 100 stereo frames, one whole period of the 441 Hz tone, so a seam would show
  // as a jump between the two samples.
  for (size_t i = start + 200; i < played.size(); ++i) {
    worst = std::max(worst, std::abs(played[i] - played[i - 200]));
    loudest = std::max(loudest, int(std::abs(played[i])));
  }
  EXPECT_LT(worst, 1500);
  // Checks that the tone is really heard; a file at half volume peaks near 16000.
  EXPECT_GT(loudest, 12000);
}

TEST_F(SoundCommandsTest, APauseContinuesWhereAStopStartsOver) {
  ASSERT_TRUE(Run("\\scp,snd[0]\\l,\"two.ogg\"\\p,0"));
  EXPECT_EQ(Ask("\\?p"), 1);
  Listen(1000);
  // \s,1 pauses and keeps the position, which after one second is over 500 ms.
  ASSERT_TRUE(Run("\\s,1"));
  EXPECT_EQ(Ask("\\?p"), 0);
  const int32_t paused = Ask("\\?sk");
  EXPECT_GT(paused, 500);
  EXPECT_LE(Ask("\\?nt"), paused);
  // Resuming goes on from the paused position rather than from 0.
  ASSERT_TRUE(Run("\\p,0"));
  EXPECT_GE(Ask("\\?sk"), paused);
  // \s,0 stops and rewinds to the start.
  ASSERT_TRUE(Run("\\s,0"));
  EXPECT_EQ(Ask("\\?sk"), 0);
  ASSERT_TRUE(Run("\\sk,1500"));
  EXPECT_EQ(Ask("\\?sk"), 1500);
  ASSERT_TRUE(Run("\\sk,-40"));
  EXPECT_EQ(Ask("\\?sk"), 0) << "a seek before the start goes to the start";
}

// Four written arguments set the whole control, fewer only its level.
TEST_F(SoundCommandsTest, GainControlCountsTheWrittenArguments) {
  struct Row {
    const char* command;
    std::array<int32_t, 4> answer;
  };
  // Rows run in order on one channel: one or three arguments change only the level, leaving 255,
  // 50 and 7; four set all, and a zero in the third place makes the whole answer zeros.
  const Row rows[] = {
      {"\\agc,100", {100, 255, 50, 7}},
      {"\\agc,100,20,30", {100, 255, 50, 7}},
      {"\\agc,10,20,30,40", {10, 20, 30, 40}},
      {"\\agc,10,20,0,40", {0, 0, 0, 0}},
  };
  ASSERT_TRUE(Run("\\scp,snd[2]"));
  for (const Row& row : rows) {
    ASSERT_TRUE(Run(std::string(row.command) + "\\?agc"));
    const std::array<int32_t, 4> answer{Integer(0), Integer(1), Integer(2), Integer(3)};
    EXPECT_EQ(answer, row.answer) << row.command;
  }
}

// Up to six arguments: four values and the fade; seven to nine: eight values; ten: nothing.
TEST_F(SoundCommandsTest, TheEqualiserFormFollowsTheArgumentCount) {
  struct Row {
    const char* command;
    float lowest;
    float highest;
  };
  // 51 is 51/255 = 0.2 of a band; with five or six arguments the fourth value reaches the highest
  // band, with seven the first reaches the lowest, with nine the eighth reaches the highest, and
  // ten leave both at 1.0.
  const Row rows[] = {
      {"\\eq,0,0,0,51,0", 0.0f, 0.2f},          {"\\eq,0,0,0,51,0,0", 0.0f, 0.2f},
      {"\\eq,51,0,0,0,0,0,0", 0.2f, 0.0f},      {"\\eq,0,0,0,0,0,0,0,51,0", 0.0f, 0.2f},
      {"\\eq,0,0,0,0,0,0,0,0,0,0", 1.0f, 1.0f},
  };
  // Each row uses a fresh channel so one row's bands cannot carry into the next.
  int channel = 0;
  for (const Row& row : rows) {
    ASSERT_TRUE(Run("\\scp,snd[" + std::to_string(channel) + "]\\l,\"two.ogg\"" + row.command));
    const StreamRecord record = sound_->StreamSettings(channel++);
    EXPECT_NEAR(record.bands.front(), row.lowest, 1e-3) << row.command;
    EXPECT_NEAR(record.bands.back(), row.highest, 1e-3) << row.command;
  }
}

TEST_F(SoundCommandsTest, EffectChannelsLoadPlayStopAndClear) {
  ASSERT_TRUE(Run("\\scp,dsnd[14]\\l,\"short.ogg\"\\v,100\\p,0\\?l"));
  EXPECT_EQ(Text(), "short.ogg");
  // Channel 14 is put in group 2.
  EXPECT_EQ(sound_->EffectSettings(14).group, 2);
  EXPECT_EQ(Ask("\\?p"), 1);
  EXPECT_EQ(Ask("\\?v"), 100);
  ASSERT_TRUE(Run("\\s"));
  EXPECT_EQ(Ask("\\?p"), 0);
  Listen(30);  // an effect channel restarts 25 ms after its last start at the soonest
  ASSERT_TRUE(Run("\\p,1"));
  EXPECT_EQ(Ask("\\?p"), 2);
  ASSERT_TRUE(Run("\\i\\?l"));
  EXPECT_EQ(Text(), "");
}

TEST_F(SoundCommandsTest, LoadFailuresNameTheFileInEachBanksWording) {
  EXPECT_FALSE(Run("\\scp,snd[0]\\l,\"none.ogg\""));
  EXPECT_FALSE(Run("\\scp,dsnd[0]\\l,\"none.ogg\""));
  // The stream bank's message has a full-width colon after \l, the effect bank's an ASCII one.
  EXPECT_EQ(ReportedErrors(), (Lines{"\\l：サウンドデータのロードに失敗：none.ogg",
                                     "\\l:サウンドデータのロードに失敗：none.ogg"}));
}

TEST_F(SoundCommandsTest, SwappingElementsSwapsTheirChannels) {
  ASSERT_TRUE(Run("\\var,snd,se[3]\\scp,se[0]\\l,\"two.ogg\"\\scp,se[2]\\l,\"loop.ogg\""));
  // Swapping elements exchanges the channels' loaded files, as the settings read afterwards show.
  ASSERT_TRUE(Run("\\swap,se[0],se[2]"));
  EXPECT_EQ(sound_->StreamSettings(0).name, "loop.ogg");
  EXPECT_EQ(sound_->StreamSettings(2).name, "two.ogg");
  // Swapping with an empty channel moves the file across and leaves the other channel with no
  // name.
  ASSERT_TRUE(Run("\\var,dsnd,fx[2]\\scp,fx[1]\\l,\"short.ogg\"\\swap,fx[0],fx[1]"));
  EXPECT_EQ(sound_->EffectSettings(0).name, "short.ogg");
  EXPECT_EQ(sound_->EffectSettings(1).name, "");
  // Two variables over the same channel have nothing to exchange.
  ASSERT_TRUE(Run("\\var,snd,other\\swap,se[0],other"));
  EXPECT_EQ(sound_->StreamSettings(0).name, "loop.ogg");
}

}  // namespace
}  // namespace nax::testing
