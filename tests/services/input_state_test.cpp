/*
 * Checks how TInput reads keys, mouse buttons and the wheel: which trigger flags a code meets in
 * each frame, how modifiers combine, when a release counts as a click, key repeat, the pressed-key
 * list, the dead time after activation, cursor hiding, simulated keys and mouse mapping. Each test
 * starts with the rig past its dead time. Injected events take effect only at the next rig_.Frame,
 * which advances the clock, hands them to TInput and updates it; Triggered and KeyList then answer
 * for that frame.
 */
#include <gtest/gtest.h>

#include "tests/services/input_rig.h"

namespace nax::testing {
namespace {

namespace vk = platform::vk;
using namespace key_code;

class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override { rig_.PassDeadTime(); }
  // A bare key code asks for a press in this frame; flag bits ORed in ask for other states or
  // exact modifiers.
  bool Triggered(int32_t code) const { return rig_.input.Triggered(code); }

  InputRig rig_;
};

TEST_F(InputStateTest, TriggersFollowAKeyThroughPressHoldAndRelease) {
  struct Expect {
    bool pressed, released, pressedOrRepeating, repeating, held;
  };
  auto check = [&](const char* when, Expect expect) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Triggered(vk::kA | kPressed), expect.pressed);
    EXPECT_EQ(Triggered(vk::kA | kReleased), expect.released);
    EXPECT_EQ(Triggered(vk::kA | kPressedOrRepeating), expect.pressedOrRepeating);
    EXPECT_EQ(Triggered(vk::kA | kRepeating), expect.repeating);
    EXPECT_EQ(Triggered(vk::kA | kHeld), expect.held);
    EXPECT_FALSE(Triggered(vk::kA | 0x50000)) << "not a trigger";
  };
  rig_.Key(vk::kA, true);
  rig_.Frame();
  check("press", {true, false, true, false, true});
  // Second frame with A still down: only held is left.
  rig_.Frame();
  check("hold", {false, false, false, false, true});
  rig_.Key(vk::kA, false);
  rig_.Frame();
  check("release", {false, true, false, false, false});
  rig_.Frame();
  check("after", {false, false, false, false, false});
}

TEST_F(InputStateTest, ModifierBitsMustEqualTheModifiersHeldButModifierKeysMatchAnyway) {
  rig_.Key(vk::kLShift, true);
  rig_.Frame();
  // Shift went down a frame earlier and still counts among the held modifiers.
  rig_.Key(vk::kLControl, true);
  rig_.Key(vk::kA, true);
  rig_.Frame();
  // The modifier bits asked must match the held set exactly: Ctrl alone misses Shift, and adding
  // Alt asks for one that is not held.
  EXPECT_FALSE(Triggered(vk::kA));
  EXPECT_FALSE(Triggered(vk::kA | kCtrl));
  EXPECT_TRUE(Triggered(vk::kA | kCtrl | kShift));
  EXPECT_FALSE(Triggered(vk::kA | kCtrl | kShift | kAlt));
  EXPECT_TRUE(Triggered(vk::kControl)) << "a side of the pair presses the modifier itself";
  // A modifier key ignores the modifier bits, so LControl with Alt still matches.
  EXPECT_TRUE(Triggered(vk::kLControl | kAlt));
  EXPECT_TRUE(Triggered(vk::kShift | kHeld));
}

TEST_F(InputStateTest, AMouseReleaseClicksOnlyWithin16PixelsOfThePress) {
  struct Case {
    int dx, dy;
    bool click;
  };
  // Distance is checked per axis: (15, −15), about 21 px apart on the diagonal, still clicks,
  // while 16 on either axis does not.
  for (Case c : {Case{0, 0, true}, Case{15, -15, true}, Case{16, 0, false}, Case{0, -16, false}}) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    rig_.Button(true, 30, 30);
    rig_.Frame();
    rig_.Button(false, 30 + c.dx, 30 + c.dy);
    rig_.Frame();
    EXPECT_EQ(Triggered(vk::kLeftButton | kReleased), c.click);
    EXPECT_FALSE(Triggered(vk::kLeftButton | kReleased | kCtrl));
    // A spare frame lets the release pass before the next case presses again.
    rig_.Frame();
  }
}

TEST_F(InputStateTest, AHeldKeyRepeats750msAfterItWentDownAndThenEveryFrame) {
  rig_.Key(vk::kReturn, true);
  rig_.Frame();
  EXPECT_TRUE(Triggered(vk::kReturn | kPressedOrRepeating));
  // 725 ms after the press frame, under 750: no repeat, and pressed-or-repeating is off as well.
  rig_.Frame(725);
  EXPECT_FALSE(Triggered(vk::kReturn | kRepeating));
  EXPECT_FALSE(Triggered(vk::kReturn | kPressedOrRepeating));
  for (int frame = 0; frame < 3; ++frame) {
    // The first of these frames is at 750 ms, and each frame from there repeats.
    rig_.Frame();
    EXPECT_TRUE(Triggered(vk::kReturn | kRepeating)) << frame;
    EXPECT_TRUE(Triggered(vk::kReturn | kPressedOrRepeating)) << frame;
  }
}

TEST_F(InputStateTest, APressAndReleaseBetweenTwoFramesIsStillSeen) {
  rig_.Move(10, 10);
  rig_.Button(true, 10, 10);
  rig_.Button(false, 10, 10);
  // Both events land before one frame: this frame reports the press and the next the release, so
  // neither is lost.
  rig_.Frame();
  EXPECT_TRUE(Triggered(vk::kLeftButton));
  rig_.Frame();
  EXPECT_TRUE(Triggered(vk::kLeftButton | kReleased));
}

TEST_F(InputStateTest, KeyListTellsTheModifiersPressedInTheSameFrame) {
  rig_.Key(vk::kLControl, true);
  rig_.Key(vk::kA, true);
  rig_.Frame();
  std::vector<int32_t> keys = rig_.input.KeyList(kPressed);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0], 4161);
  rig_.Key(vk::kA, false);
  rig_.Frame();
  rig_.Key(vk::kA, true);
  rig_.Frame();
  // Ctrl held from earlier is not folded in; the held list gives A and LControl each with 0x40000
  // added.
  EXPECT_EQ(rig_.input.KeyList(kPressed), std::vector<int32_t>{65}) << "Ctrl held from before";
  EXPECT_EQ(rig_.input.KeyList(kHeld),
            (std::vector<int32_t>{0x40000 | 65, 0x40000 | vk::kLControl}));
  // An unknown trigger gives an empty list.
  EXPECT_TRUE(rig_.input.KeyList(0x50000).empty());
}

TEST_F(InputStateTest, KeyListFallsBackToThePlainModifiersPressedAlone) {
  rig_.Key(vk::kShift, true);
  rig_.Key(vk::kMenu, true);
  rig_.Frame();
  // With only modifiers down this frame, even the released list gives their plain codes.
  EXPECT_EQ(rig_.input.KeyList(kReleased), (std::vector<int32_t>{vk::kShift, vk::kMenu}));
}

TEST_F(InputStateTest, CodesBeyondTheKeyArraysNeverTriggerNorSimulate) {
  // None of these triggers, whatever flag bits it carries, and the simulated code queues no event.
  for (int32_t code : {0xFFF, 0x40FFF, 0x4010F, 0x10110}) EXPECT_FALSE(Triggered(code)) << code;
  rig_.input.SimulateKey(0x1100);
  EXPECT_TRUE(rig_.Queued().empty());
}

TEST_F(InputStateTest, WheelNotchesPressKeys240And241ForOneFrame) {
  rig_.Wheel(2);
  rig_.Frame();
  // Two notches come through as a delta of 2 and one press of the up key.
  EXPECT_EQ(rig_.input.WheelDelta(), 2);
  EXPECT_TRUE(Triggered(kWheelUp));
  EXPECT_FALSE(Triggered(kWheelDown));
  rig_.Frame();
  // Next frame the delta is back to 0 and the up key reads as released.
  EXPECT_EQ(rig_.input.WheelDelta(), 0);
  EXPECT_TRUE(Triggered(kWheelUp | kReleased));
  rig_.Wheel(-1);
  rig_.Frame();
  // A negative notch presses the down key, which also counts as held in its frame.
  EXPECT_TRUE(Triggered(kWheelDown | kHeld));
}

TEST_F(InputStateTest, NothingIsReadFor300msAfterTheWindowBecomesActive) {
  rig_.Move(20, 20);
  rig_.Frame();
  ASSERT_EQ(rig_.input.MousePosition(), (ScreenPoint{20, 20}));
  rig_.display.SetActive(false);
  rig_.Key(vk::kA, true);
  rig_.Frame();
  EXPECT_FALSE(Triggered(vk::kA | kHeld)) << "keys are read only while the window is active";
  rig_.display.SetActive(true);
  rig_.Button(true, 20, 20);
  // Reactivation starts the dead time: the position reads as unknown and the press is not seen.
  rig_.Frame();
  EXPECT_EQ(rig_.input.MousePosition(), (ScreenPoint{TInput::kNoPosition, TInput::kNoPosition}));
  EXPECT_FALSE(Triggered(vk::kLeftButton | kHeld));
  rig_.Button(false, 20, 20);
  rig_.Frame(TInput::kDeadTimeMs - 26);
  EXPECT_FALSE(Triggered(vk::kLeftButton | kReleased));
  rig_.Frame(1);
  EXPECT_FALSE(Triggered(vk::kLeftButton | kReleased)) << "the press was never seen: no click";
  EXPECT_TRUE(Triggered(vk::kA)) << "a key still held counts as pressed anew";
  // Once the dead time is over, the position from before deactivation comes back.
  EXPECT_EQ(rig_.input.MousePosition(), (ScreenPoint{20, 20}));
}

TEST_F(InputStateTest, TheCursorHidesWhenStillForTheDelayOrWhenSwitchedOff) {
  rig_.input.SetHideDelay(100);
  rig_.Move(5, 5);
  rig_.Frame();
  EXPECT_TRUE(rig_.input.PlatformCursorShown());
  // 75 ms still, under the 100 ms delay.
  rig_.Frame(75);
  EXPECT_TRUE(rig_.input.PlatformCursorShown());
  // 25 ms more makes 100 ms without a move, which hides the cursor.
  rig_.Frame(25);
  EXPECT_FALSE(rig_.input.PlatformCursorShown());
  // Any move, even 1 px, shows it again.
  rig_.Move(6, 5);
  rig_.Frame();
  EXPECT_TRUE(rig_.input.PlatformCursorShown());
  rig_.input.SetHideDelay(0);
  rig_.Frame(1000);
  EXPECT_TRUE(rig_.input.PlatformCursorShown()) << "no delay: never idle";
  rig_.input.SetCursorShown(false);
  rig_.Frame();
  EXPECT_FALSE(rig_.input.PlatformCursorShown());
  rig_.display.SetActive(false);
  rig_.Frame();
  EXPECT_TRUE(rig_.input.PlatformCursorShown()) << "another window has the pointer";
}

TEST_F(InputStateTest, SimulatedKeysGoThroughTheQueueWithTheirModifiers) {
  using E = Event;
  auto down = [](int key) { return E{.kind = EventKind::kKeyDown, .key = key}; };
  auto up = [](int key) { return E{.kind = EventKind::kKeyUp, .key = key}; };
  struct Case {
    int32_t code;
    std::vector<Event> events;
  };
  // A press code leaves its modifiers and key down; a release code presses the modifiers, lifts
  // the key, then lifts the modifiers in reverse order; held gives a down and an up; a wheel code
  // sends one notch inside its modifiers.
  const Case cases[] = {
      {kCtrl | vk::kA, {down(vk::kControl), down(vk::kA)}},
      {kReleased | kCtrl | kShift | vk::kA,
       {down(vk::kControl), down(vk::kShift), up(vk::kA), up(vk::kShift), up(vk::kControl)}},
      {kHeld | vk::kReturn, {down(vk::kReturn), up(vk::kReturn)}},
      {kAlt | kWheelUp, {down(vk::kMenu), E{.kind = EventKind::kWheel, .wheel = 1}, up(vk::kMenu)}},
      {kWheelDown, {E{.kind = EventKind::kWheel, .wheel = -1}}},
  };
  for (const Case& c : cases) {
    rig_.input.SimulateKey(c.code);
    // Queued takes the events, so each case starts with an empty queue.
    EXPECT_EQ(rig_.Queued(), c.events) << std::hex << c.code;
  }
}

TEST_F(InputStateTest, ASimulatedCombinationTriggersInTheNextFrame) {
  rig_.input.SimulateKey(kCtrl | vk::kA);
  rig_.Frame();
  EXPECT_TRUE(Triggered(kCtrl | vk::kA));
  // The press left Ctrl and A down; this release code presses Ctrl again, lifts A, then lifts
  // Ctrl, so nothing stays held.
  rig_.input.SimulateKey(kReleased | kCtrl | vk::kA);
  rig_.Frame();
  EXPECT_TRUE(Triggered(kReleased | kCtrl | vk::kA));
  rig_.Frame();
  EXPECT_FALSE(Triggered(vk::kControl | kHeld)) << "no modifier is left held";
}

TEST_F(InputStateTest, TheMouseMapsThroughScaleAndOffsetAndStaysOnTheScreen) {
  // Game position is the device position divided by the scale plus the offset: (20, 30) gives (10
  // + 10, 15 + 5) = (20, 20), and (21, 31) gives 20.5 twice, cut to 20.
  rig_.input.SetMouseMapping(2.0, {10, 5});
  struct Case {
    int x, y;
    ScreenPoint game;
  };
  // The third point maps to x = −25 + 10 = −15, which is held at 0.
  for (Case c : {Case{20, 30, {20, 20}}, Case{21, 31, {20, 20}}, Case{-50, 500, {0, 23}}}) {
    rig_.Move(c.x, c.y);
    rig_.Frame();
    EXPECT_EQ(rig_.input.MousePosition(), c.game) << c.x << "," << c.y;
  }
  // Setting a position maps back: (20 − 10) × 2 = 20 and (20 − 5) × 2 = 30 on the device.
  rig_.input.SetMousePosition(20, 20);
  EXPECT_EQ(rig_.device.MousePosition(), (platform::MousePoint{20, 30}));
}

}  // namespace
}  // namespace nax::testing
