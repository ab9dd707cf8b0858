#include <gtest/gtest.h>

#include "services/input_objects.h"
#include "services/system_keys.h"
#include "tests/script/display_objects/display_rig.h"
#include "tests/services/input_rig.h"

namespace nax::testing {
namespace {

class ButtonCommandsTest : public DisplayObjectsTest {
 protected:
  void SetUp() override {
    DisplayObjectsTest::SetUp();
    InstallInputCommands(script_->Types(), rig_.input, keys_, nullptr);
  }
  InputRig rig_;
  TNaxSystemKey keys_{rig_.input};
};

// Two buttons over one another, b first in the list.
constexpr std::string_view kTwoButtons =
    "@@top\n\\var,btn,b\n\\var,btn,c\n\\scp,b,c\n\\fr,0,0,20,20,$FFFFFFFF\n"
    "\\ss,0,0,20,20\n\\e\n\\scp,b\n\\ui,1,2,3,4\n\\scp,c\n\\ui,7,8,9,10\n\\us,\"x\",\"y\"\n";

TEST_F(ButtonCommandsTest, AClickMarksEveryButtonHitAndTheWaitReportsTheLastOne) {
  Begin(std::string(kTwoButtons) +
        "\\btn,0\n\\put,ResultBtn,ResultBtnInt[0],ResultBtnInt[3],ResultBtnStr[1]\n"
        "\\?bc\n\\put,ResultInt\n\\lk,1\n\\btn,0\n\\put,ResultBtn\n\\halt");
  Step();
  Step();  // the hit areas are in place once the buttons advanced
  script_->Click(5, 5, false);
  // The first marked button, its mark then taken off.
  EXPECT_TRUE(
      script_->RunLine("\\scp,inp\\gbc\\put,ResultObj,ResultInt[3]\\gbc\\put,ResultStr[1]"));
  EXPECT_EQ(Trace(), (Lines{"0_b,0", "4", "y"}));
  EXPECT_EQ(Object("0_b,0").AsButton()->UserNumber(0), 1);
  EXPECT_TRUE(script_->RunLine("\\scp,c"));
  Step();
  EXPECT_EQ(Trace(), (Lines{"0_c,0", "7", "10", "y", "0"}));  // gbc took c's mark
  EXPECT_EQ(Object("0_c,0").AsButton()->UserNumber(1), 8);
  script_->Click(5, 5, false);  // c is locked now
  Step();
  EXPECT_EQ(Trace(), Lines{"0_b,0"});
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(ButtonCommandsTest, InputMaskZeroTakesAButtonOutOfClicksAndNavigation) {
  Begin(std::string(kTwoButtons) +
        "\\sp,5,5\\in,0\n\\scp,b\n\\in,0\n\\btn,30\n\\put,ResultBtn\n\\halt");
  Step();
  Step();
  EXPECT_EQ(Object("0_c,0").HotSpot(-1), std::nullopt);
  script_->Click(5, 5, false);
  Step(100);
  EXPECT_EQ(Trace(), Lines{""});  // the time ran out, nothing was clicked
}

TEST_F(ButtonCommandsTest, ScriptClicksChecksAndLocks) {
  File("k.b",
       test::LabelledAnimation({"*Default", "*OnClick", "*OnCheck", "*OffCheck", "*OnLock"}));
  stage_.camera = {100, 0};  // a script's click needs no camera: it is made where the button is
  Begin("@@top\n\\var,btn,b\n\\scp,b\n\\l,\"k.b\"\n\\p,50,0,0,0\n\\sp,5,5\n\\e\n\\halt");
  for (int i = 0; i < 3; ++i) Step();
  struct Case {
    std::string commands;
    Lines expected;
    int motion;
  };
  const Case cases[] = {
      {"\\bc\\?bc\\put,ResultInt\\?bc\\put,ResultInt", {"1", "1"}, 1},
      {"\\ck,1\\?ck\\put,ResultInt", {"1"}, 2},
      {"\\bc\\?m\\put,ResultInt", {"2"}, 2},  // a checked button keeps its look when clicked
      {"\\ck,0\\?ck\\put,ResultInt", {"0"}, 3},
      {"\\lk,1\\?lk\\put,ResultInt", {"1"}, 4},
      {"\\scp,b\\?bc\\?bc\\bc\\?bc\\put,ResultInt", {"0"}, 4},  // a locked button ignores it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    for (int i = 0; i < 5; ++i) Step();  // click marks run out
    EXPECT_TRUE(script_->RunLine("\\scp,b" + c.commands));
    EXPECT_EQ(Trace(), c.expected);
    EXPECT_EQ(Object("0_b,0").Image().CurrentMotion(), c.motion);
  }
}

}  // namespace
}  // namespace nax::testing
