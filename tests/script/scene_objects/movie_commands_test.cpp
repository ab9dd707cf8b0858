/*
 * Checks that the movie object keeps its position, size and volume settings for queries while its
 * playback queries answer as if nothing plays, and that a load is only written to standard error
 * without stopping the script. Both tests drive a SceneTest interpreter and read the fixture's
 * movie_ placeholder directly to confirm what the commands stored.
 */
#include <gtest/gtest.h>

#include "tests/script/scene_objects/scene_fixture.h"

namespace nax::testing {
namespace {

class MovieCommandsTest : public SceneTest {};

TEST_F(MovieCommandsTest, SettingsAreKeptAndTheRestAnswersNothingPlays) {
  Start("@@top\n\\halt");
  // Everything after \scp,show acts on the selected object; \v,300 is above the range it keeps.
  ASSERT_TRUE(Run("\\scp,show\\pp,10,20\\ss,320,240\\v,300\\s\\sk,5000"));
  struct Row {
    const char* query;
    int32_t first;
    int32_t second;
  };
  // The volume of 300 comes back as 255, so it is clamped; \?p, \?sk and \tt answer zeros because
  // nothing is ever playing.
  const Row rows[] = {{"\\?pp", 10, 20}, {"\\?ss", 320, 240}, {"\\?v", 255, 0},
                      {"\\?p", 0, 0},    {"\\?sk", 0, 0},     {"\\tt", 0, 0}};
  for (const Row& row : rows) {
    ASSERT_TRUE(Run(row.query));
    EXPECT_EQ(Integer(0), row.first) << row.query;
    EXPECT_EQ(Integer(1), row.second) << row.query;
  }
  // A negative volume clamps to the other end, 0.
  ASSERT_TRUE(Run("\\v,-4\\?v"));
  EXPECT_EQ(Integer(), 0);
  // The placeholder the interpreter writes is the fixture's own member, so its state can be read
  // without a query.
  EXPECT_EQ(movie_.State().width, 320);
  // \i puts the size back to 200 by 200, not to the 320 by 240 set above.
  ASSERT_TRUE(Run("\\i\\?ss"));
  EXPECT_EQ(Integer(0), 200);
  EXPECT_EQ(Integer(1), 200);
  EXPECT_EQ(ReportedErrors(), Lines{});
}

// The load is told to the developer, never reported as a script error, and the script
// goes on after the two frames a movie command holds it.
TEST_F(MovieCommandsTest, ALoadIsLoggedAndTheScriptGoesOn) {
  ::testing::internal::CaptureStderr();
  Start(
      "@@top\n\\scp,show\n\\pp,4,4\n\\l,\"op.mpg\"\n\\put,\"after\"\n\\p\n\\?l\n\\put,"
      "ResultStr\n\\halt");
  Step();
  EXPECT_EQ(Trace(), Lines{});
  for (int i = 0; i < 6; ++i) Step();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // The empty line is ResultStr after \?l, which answers no name.
  EXPECT_EQ(Trace(), (Lines{"after", ""}));
  EXPECT_NE(logged.find("movie op.mpg not played: movies are not available yet; the game goes on"),
            std::string::npos)
      << logged;
  EXPECT_EQ(movie_.State().x, 0) << "a load starts from the player's defaults";
  EXPECT_EQ(ReportedErrors(), Lines{});
}

}  // namespace
}  // namespace nax::testing
