/*
 * Tests how waits of the interpreter end: by time, click, button, stop handler, catch-up time,
 * frozen or yielded steps, a hidden window, system keys and buttons, skipping read text and a
 * debug run to a line. The fixture gives the interpreter a key table fed from a queue and
 * factories whose images record the elapsed time of each advance and whose buttons accept every
 * click. Tests move time with Step, give input with Click and Press, and read what the script
 * shows through Trace, which returns only the lines added since its last call.
 */
#include <gtest/gtest.h>

#include <deque>

#include "tests/script/interpreter_fixture.h"

namespace nax::testing {
namespace {

// An image that remembers the elapsed time of its last advance.
class RecordingObject final : public TNaxObjectDataCustom {
 public:
  using TNaxObjectDataCustom::TNaxObjectDataCustom;
  // Only the elapsed time is kept; each advance overwrites the value from the one before.
  void Advance(int32_t, int32_t elapsedMs) override { lastElapsed = elapsedMs; }
  int32_t lastElapsed = -1;
};

// A button that takes every click.
class FakeButton final : public TNaxObjectDataCustom, public ScriptButton {
 public:
  using TNaxObjectDataCustom::TNaxObjectDataCustom;
  // The comma expression counts the click and then reports it as taken.
  bool Click(int32_t, int, int) override { return ++clicks, true; }
  ScriptButton* AsButton() override { return this; }
  // Index 3 gives 13, the value the button test reads from ResultBtnInt[3].
  int32_t UserNumber(int index) const override { return 10 + index; }
  std::string UserText(int index) const override { return texts[index]; }
  bool Checked() const override { return checked; }
  void SetChecked(bool value) override { checked = value; }
  void SetLocked(bool value) override { locked = value; }

  std::array<std::string, 4> texts{"a", "b", "c", "d"};
  bool checked = false;
  bool locked = false;
  int clicks = 0;
};

class ScriptedKeys final : public SystemKeyTable {
 public:
  // Hands out queued triggers one per call, oldest first, and nothing once the queue is empty.
  std::optional<SystemKeyTrigger> Poll() override {
    if (queue.empty()) return std::nullopt;
    SystemKeyTrigger trigger = queue.front();
    queue.pop_front();
    return trigger;
  }
  void Clear() override { queue.clear(); }
  void SaveToStream(MemoryStream&) const override {}
  bool LoadFromStream(MemoryStream&) override { return true; }
  std::deque<SystemKeyTrigger> queue;
};

class WaitTest : public InterpreterTest {
 protected:
  // Build creates script_, so the factories can be set only after it; the key table is set in the
  // services before Build.
  void SetUp() override {
    InterpreterTest::SetUp();
    services_.systemKeys = &keys_;
    Build();
    script_->Types().SetFactory(
        object_type::kImage, [](const ObjectType& type, std::string_view name) {
          return std::make_unique<RecordingObject>(name, type.typeId, type.kind);
        });
    script_->Types().SetFactory(object_type::kButton,
                                [](const ObjectType& type, std::string_view name) {
                                  return std::make_unique<FakeButton>(name, type.typeId, type.kind);
                                });
  }
  // Queues one key trigger, delivered at the next poll of the key table.
  void Press(int action, std::string label = {}, int32_t value = 0) {
    keys_.queue.push_back({action, std::move(label), value});
  }
  WaitKind Kind() { return Routine().waitKind; }

  ScriptedKeys keys_;
};

TEST_F(WaitTest, AClickWaitEndsByItsTimeOrByAClickThatTellsTheRest) {
  Start("@@top\n\\clk,1000\n\\put,\"a\"\n\\clk,1000\n\\put,\"b\"\n\\halt");
  Step();
  // With 400 of the 1000 ms gone, a click reports the 600 ms that remain.
  Step(400);
  script_->Click(TNaxScript::kNoPosition, TNaxScript::kNoPosition, false);
  EXPECT_EQ(Value("ResultClkInt"), "600");
  Step(16);
  EXPECT_EQ(Trace(), Lines{"a"});
  // The second wait is still a click wait after 999 ms; one more millisecond ends it by time.
  Step(999);
  EXPECT_EQ(Kind(), WaitKind::kClick);
  Step(1);
  EXPECT_EQ(Trace(), Lines{"b"});
}

TEST_F(WaitTest, ATimeWaitHoldsARunningTimeThatDoesNotCountDown) {
  Start("@@top\n\\time,1000\n\\put,\"time\"\n\\halt");
  Step(0);
  // 0 + 600 + 300 = 900 ms is short of 1000, so nothing is shown until the last 100 ms.
  Step(600);
  Step(300);
  EXPECT_EQ(Trace(), Lines{});
  Step(100);
  EXPECT_EQ(Trace(), Lines{"time"});
}

TEST_F(WaitTest, AClickOnATimeWaitJumpsToItsLabel) {
  Start("@@top\n\\time,100000,,@@away\n\\put,\"no\"\n@@away\n\\put,\"away\"\n\\halt");
  Step(250);
  script_->Click(TNaxScript::kNoPosition, TNaxScript::kNoPosition, false);
  // A time wait reports the 250 ms that have run, where a click wait reports the time left.
  EXPECT_EQ(Value("ResultClkInt"), "250");
  Step();
  EXPECT_EQ(Trace(), Lines{"away"});
}

TEST_F(WaitTest, CatchUpTimeOfAClickedWaitMovesTheNextStepOn) {
  Start("@@top\n\\var,img,a\n\\clk,0,500\n\\halt");
  Step();
  script_->Click(TNaxScript::kNoPosition, TNaxScript::kNoPosition, false);
  // A click on a wait with 500 ms of catch-up adds that time to the next advance: 16 + 500 = 516.
  Step(16);
  auto* image = dynamic_cast<RecordingObject*>(script_->Objects().Find("0_a,0"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->lastElapsed, 516);
  Step(16);
  EXPECT_EQ(image->lastElapsed, 16);
}

TEST_F(WaitTest, WaitsOnAbsentChannelsAndWindowsEndAtOnce) {
  // The custom \wk command sets wait kind 8 directly; like the other three waits it ends without
  // any time passing.
  for (const char* wait : {"\\sndt,0,5000", "\\msg", "\\wk,8,5000", "\\wav,0"}) {
    script_.reset();
    Build();
    Start("@@top\n" + std::string(wait) + "\n\\put,\"on\"\n\\halt");
    Step();
    Step();
    EXPECT_EQ(Trace(), Lines{"on"}) << wait;
  }
}

TEST_F(WaitTest, AButtonWaitEndsWithTheClickedButtonOrWithNoneWhenTimeRunsOut) {
  Start(
      "@@top\n\\var,btn,b\n\\btn,0\n\\put,ResultBtn,ResultBtnInt[3],ResultBtnStr[1]\n"
      "\\btn,100\n\\put,ResultBtn,ResultBtnInt[0],ResultBtnInt[3]\n\\halt");
  Step();
  // A button wait of 0 has no time limit: 5000 ms later it is still waiting.
  Step(5000);
  EXPECT_EQ(Kind(), WaitKind::kButton);
  script_->Click(5, 5, false);
  Step();
  // The clicked button gives its name, UserNumber(3) = 13 and UserText(1).
  EXPECT_EQ(Trace(), (Lines{"0_b,0", "13", "b"}));
  Step(100);
  // When the 100 ms run out, no name is given and ResultBtnInt[0] reads 0, while ResultBtnInt[3]
  // still reads 13.
  EXPECT_EQ(Trace(), (Lines{"", "0", "13"}));
}

TEST_F(WaitTest, AStopCallsItsHandlerEveryStepUntilItsTimeRunsOut) {
  Start("@@top\n\\stop,@@h,40\n\\put,\"done\"\n\\halt\n@@h\n\\put,\"h\"\n\\ret");
  // Five steps of 16 ms cover the 40 ms; the handler shows "h" twice, then the script goes on.
  for (int i = 0; i < 5; ++i) Step(16);
  EXPECT_EQ(Trace(), (Lines{"h", "h", "done"}));
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(WaitTest, AResumedStopReportsItsRemainingTime) {
  // \wk sets a wait of kind 1 with 250 ms directly; when it resumes, ResultStopInt holds those 250
  // ms.
  Start("@@top\n\\wk,1,250\n\\put,ResultStopInt\n\\halt");
  Step();
  EXPECT_EQ(Trace(), Lines{"250"});
}

TEST_F(WaitTest, HeldAndFrozenStepsDoNoWork) {
  Start("@@top\n\\wait,100\n\\put,\"a\"\n\\halt");
  Step();
  script_->FreezeOneStep();
  Step(100);
  // The frozen step passed no time to the wait.
  EXPECT_EQ(Routine().waitTimer, 100);
  script_->Yield();
  Step(100);
  EXPECT_EQ(Trace(), Lines{});
  // The step after Yield shows nothing, yet a zero-length step then ends the wait, so that step's
  // 100 ms were counted.
  Step(0);
  EXPECT_EQ(Trace(), Lines{"a"});
}

TEST_F(WaitTest, WithTheWindowHiddenAKeyClickOnlyShowsItAgain) {
  Start("@@top\n\\clk\n\\put,\"next\"\n\\halt");
  Step();
  script_->SetReadMode(ReadMode::kWindowHidden);
  // The first key trigger only brings the window back to normal reading; the second one ends the
  // click wait.
  Press(2);
  Step();
  EXPECT_EQ(script_->GetReadMode(), ReadMode::kNormal);
  EXPECT_EQ(Trace(), Lines{});
  Press(2);
  Step();
  EXPECT_EQ(Trace(), Lines{"next"});
}

TEST_F(WaitTest, SystemKeysRaiseRequestsUnlessLocked) {
  Start("@@top\n\\halt");
  Press(4);
  Step();
  // Nothing is raised while the lock mask blocks the key.
  EXPECT_EQ(script_->Request(), 0);  // everything starts locked
  script_->State().lockMask = 0;
  Press(4, "@@menu");
  Step();
  EXPECT_EQ(script_->Request(), request::kMenu);
  EXPECT_EQ(script_->RequestLabel(), "@@menu");
  script_->State().customLockMask = 2;
  // The custom lock mask 2 blocks the trigger carrying value 2 but not the one carrying value 1.
  Press(29, "@@custom", 2);
  Step();
  EXPECT_EQ(script_->Request(), 0);
  Press(29, "@@custom", 1);
  Step();
  EXPECT_EQ(script_->Request(), request::kSystemThread);
  EXPECT_EQ(script_->RequestLabel(), "@@custom");
}

TEST_F(WaitTest, SystemButtonsTakeClicksAndFollowTheLocks) {
  script_->Types().SetFactory(
      object_type::kSystemButton, [](const ObjectType& type, std::string_view name) {
        auto button = std::make_unique<FakeButton>(name, type.typeId, type.kind);
        button->texts = {"skip", "@@label", "", ""};
        return button;
      });
  Start("@@top\n\\var,sbtn,s\n\\clk\n\\halt");
  Step();
  Step();
  auto* button = dynamic_cast<FakeButton*>(script_->Objects().Find("0_s,0"));
  ASSERT_NE(button, nullptr);
  // The button was locked when first checked and unlocked on the step after the lock mask was
  // cleared.
  EXPECT_TRUE(button->locked);  // skip is locked after a reset
  script_->State().lockMask = 0;
  Step();
  EXPECT_FALSE(button->locked);
  script_->Click(3, 3, false);
  EXPECT_EQ(script_->Request(), request::kSkip);
  EXPECT_EQ(script_->RequestLabel(), "@@label");
  EXPECT_TRUE(button->checked);
  // The button took the click, so the click wait below it did not end.
  EXPECT_EQ(Kind(), WaitKind::kClick);  // the click went no further
  script_->SetReadMode(ReadMode::kSkip);
  // A second click while skipping turns skip mode off and unchecks the button.
  script_->Click(3, 3, true);
  EXPECT_EQ(script_->GetReadMode(), ReadMode::kNormal);
  EXPECT_FALSE(button->checked);
}

TEST_F(WaitTest, SkippingReadTextStopsAtTheFirstUnreadLine) {
  readLog_.Set("main.s@@top", 2, true);
  Start("@@top\n\\clk\n\\clk\n\\clk\n\\put,\"end\"");
  script_->State().lockMask = 0;
  script_->SetReadMode(ReadMode::kSkipReadText);
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_EQ(script_->GetReadMode(), ReadMode::kNormal);
  EXPECT_EQ(script_->Reader().LineInLabel(), 3);
  EXPECT_EQ(Kind(), WaitKind::kClick);
  // Once skipping has stopped at unread text, the read-text skip mode is no longer allowed.
  EXPECT_FALSE(script_->ReadModeAllowed(ReadMode::kSkipReadText));
  EXPECT_EQ(readLog_.Value("main.s@@top"), 3);
}

TEST_F(WaitTest, ARunToALineClicksThroughUntilItGetsThere) {
  Start("@@top\n\\clk\n\\clk\n\\clk\n\\clk\n\\put,\"end\"");
  Step();
  script_->RunToLine(4, false);
  // The loop is bounded so the test ends even if the run never stops.
  for (int i = 0; i < 10 && script_->DebugRunActive(); ++i) Step();
  EXPECT_FALSE(script_->DebugRunActive());
  const int32_t line = script_->Reader().LineInLabel();
  EXPECT_GE(line, 3);
  Step();
  Step();
  // After the run has ended, further steps stay on the same line in a click wait and show nothing.
  EXPECT_EQ(script_->Reader().LineInLabel(), line);
  EXPECT_EQ(Trace(), Lines{});
}

}  // namespace
}  // namespace nax::testing
