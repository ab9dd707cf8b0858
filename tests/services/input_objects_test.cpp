/*
 * Runs the input commands through the interpreter against an InputRig, checking key and click
 * bindings, locks, queries, cursor settings and pointer navigation between hot spots. Each Frame
 * first advances the rig's clock and hands its queued events to TInput, then steps the interpreter
 * by the same milliseconds, so a script sees the input of the frame it runs in. The key table
 * keys_ works over the rig's input, and InstallInputCommands ties the commands to both once the
 * interpreter is built.
 */
#include "services/input_objects.h"

#include <gtest/gtest.h>

#include "services/system_keys.h"
#include "tests/script/interpreter_fixture.h"
#include "tests/services/input_rig.h"

namespace nax::testing {
namespace {

namespace vk = platform::vk;

// An image that the navigation can jump to.
class HotSpotObject final : public TNaxObjectDataCustom {
 public:
  HotSpotObject(std::string_view name, ScreenPoint spot)
      : TNaxObjectDataCustom(name, object_type::kImage, 1), spot_(spot) {}
  // Gives the same spot whatever the argument.
  std::optional<ScreenPoint> HotSpot(int32_t) const override { return spot_; }

 private:
  ScreenPoint spot_;
};

// Each step runs `commands` once and shows what they left, then waits for the next step.
std::string Probe(std::string_view commands) {
  return "@@top\n\\scp,inp\n\\for\n" + std::string(commands) + "\n\\wait,1\n\\next";
}

class InputCommandsTest : public InterpreterTest {
 protected:
  // The services must point at the rig and keys_ before Build; the commands are installed after
  // it, with no parent table.
  void SetUp() override {
    InterpreterTest::SetUp();
    services_.input = &rig_.input;
    services_.systemKeys = &keys_;
    services_.clock = &rig_.clock;
    Build();
    InstallInputCommands(script_->Types(), rig_.input, keys_, nullptr);
  }
  // script_ belongs to the base fixture, whose members are destroyed after rig_ and keys_;
  // resetting it here ends the interpreter while the input it uses still exists.
  void TearDown() override { script_.reset(); }

  // A frame as the engine runs one: the input state first, then the interpreter's step.
  void Frame(int32_t ms = 25) {
    rig_.Frame(static_cast<uint64_t>(ms));
    Step(ms);
  }
  // The first frame activates the window and starts the dead time, and the second passes it, so
  // input is read from then on.
  void PassDeadTime() {
    Frame();
    Frame(TInput::kDeadTimeMs);
  }
  // Releases the key for a frame, then presses it (and leaves it held).
  void Press(int key) {
    // Releasing first makes the press a fresh edge even if an earlier Press left the key held.
    rig_.Key(key, false);
    Frame();
    rig_.Key(key, true);
    Frame();
  }
  std::string Last() { return Trace().back(); }

  InputRig rig_;
  // Declared after rig_, so rig_.input already exists when the table is built.
  TNaxSystemKey keys_{rig_.input};
};

TEST_F(InputCommandsTest, AClickBindingClicksOnReleaseButNotAfterADrag) {
  Start("@@top\n\\scp,skey\n\\a,$10001,\"click\",\"\",0\n\\clk,5000\n\\put,ResultClkInt\n\\halt");
  PassDeadTime();  // the wait starts in the first step: 4700 ms are left
  rig_.Button(true, 10, 10);
  Frame();
  rig_.Button(false, 26, 10);
  Frame();
  EXPECT_EQ(Routine().waitKind, WaitKind::kClick) << "a drag of 16 pixels is no click";
  rig_.Button(true, 30, 30);
  Frame();
  // This release is 10 px right and 14 px down from its press, both under 16, so it counts as a
  // click.
  rig_.Button(false, 40, 44);
  Frame();
  // 4625 is the 4700 left after the dead time less three 25 ms frames; the frame of the clicking
  // release is not counted.
  EXPECT_EQ(Trace(), Lines{"4625"});
}

TEST_F(InputCommandsTest, AKeyClickBindingEndsAClickWait) {
  Start("@@top\n\\scp,skey\n\\a,13,\"keyclick\",\"\",0\n\\clk,5000\n\\put,ResultClkInt\n\\halt");
  PassDeadTime();
  Press(vk::kReturn);
  // 4675 = 4700 − 25: Press's release frame counts, and the frame with the press ends the wait.
  EXPECT_EQ(Trace(), Lines{"4675"});
}

TEST_F(InputCommandsTest, LockedActionsDoNothingUntilTheGameUnlocksThem) {
  Start("@@top\n\\scp,skey\n\\a,27,\"menu\",\"\",0\n\\a,13,\"custom\",\"@@pause\",2\n\\halt");
  PassDeadTime();
  Press(vk::kEscape);
  EXPECT_EQ(script_->Request(), 0) << "every action starts locked";
  // Clearing lockMask lets the built-in actions such as menu through.
  script_->State().lockMask = 0;
  Press(vk::kEscape);
  EXPECT_EQ(script_->Request(), request::kMenu);

  Press(vk::kReturn);
  EXPECT_EQ(script_->Request(), 0) << "the custom lock mask has bit 1";
  // A mask of 1 shares no bit with the 2 given to the binding, which now fires and requests its
  // label.
  script_->State().customLockMask = 1;
  Press(vk::kReturn);
  EXPECT_EQ(script_->Request(), request::kSystemThread);
  EXPECT_EQ(script_->RequestLabel(), "@@pause");
}

TEST_F(InputCommandsTest, BindingCommandsAddOnlyOncePerCodeRemoveAndLock) {
  // The second binding for 13 is ignored, so 13 keeps keyclick; 27 is added and then removed with
  // \d, and \?lk reads back each \lk.
  Start(
      "@@top\n\\scp,skey\n\\a,13,\"keyclick\",\"\",0\n\\a,13,\"menu\",\"\",0\n"
      "\\a,27,\"menu\",\"\",0\n\\d,27\n\\lk,1\n\\?lk\n\\put,ResultInt[0]\n"
      "\\lk,0\n\\?lk\n\\put,ResultInt[0]\n\\halt");
  Frame();
  EXPECT_EQ(Trace(), (Lines{"1", "0"}));
  ASSERT_EQ(keys_.Bindings().size(), 1u);
  EXPECT_EQ(keys_.Bindings()[0], (TSystemKeyData{13, "keyclick", "", "0", ""}));
}

TEST_F(InputCommandsTest, RedirectedBindingCommandsActOnTheParentTable) {
  Start("@@top\n\\halt");
  TNaxSystemKey childKeys(rig_.input);
  ScriptCollaborators childServices = services_;
  childServices.parent = script_.get();
  childServices.systemKeys = &childKeys;
  TNaxScript child(*lookup_, log_, childServices);
  child.AddCatalogue(std::make_unique<TestCommands>(trace_));
  ASSERT_TRUE(child.Init());
  // The child's commands get keys_ as their parent table, and \srct,1 sends the next \a there,
  // while the first \a stays in childKeys.
  InstallInputCommands(child.Types(), rig_.input, childKeys, &keys_);
  ASSERT_TRUE(child.RunLine("\\scp,skey\\a,13,\"keyclick\",\"\",0"));
  ASSERT_TRUE(child.RunLine("\\srct,1\\a,27,\"menu\",\"\",0"));
  ASSERT_EQ(childKeys.Bindings().size(), 1u);
  EXPECT_EQ(childKeys.Bindings()[0].code, 13);
  ASSERT_EQ(keys_.Bindings().size(), 1u);
  EXPECT_EQ(keys_.Bindings()[0].code, 27);
}

TEST_F(InputCommandsTest, KeyListSeesCtrlOnlyWhenPressedWithTheKey) {
  Start(Probe("\\kl,0\n\\put,ResultInt[0]"));
  PassDeadTime();
  rig_.Key(vk::kLControl, true);
  rig_.Key(vk::kA, true);
  Frame();
  // 4161 is 65 + 0x1000, the same as the $1041 queried below: Ctrl went down in the same frame as
  // A. Pressing A again with Ctrl still held lists plain 65.
  EXPECT_EQ(Last(), "4161");
  rig_.Key(vk::kA, false);
  Frame();
  rig_.Key(vk::kA, true);
  Frame();
  EXPECT_EQ(Last(), "65");
}

TEST_F(InputCommandsTest, QueriesTellTheMouseTheWheelAndKeys) {
  Start(
      Probe("\\mp\n\\put,ResultInt[0],ResultInt[1]\n\\mw\n\\put,ResultInt[0]\n"
            "\\k,$1041\n\\put,ResultInt[0]"));
  PassDeadTime();
  // Discards the lines from the dead-time frames, so the next check sees only this frame's.
  Trace();
  rig_.Move(12, 34);
  rig_.Wheel(-2);
  // Right Ctrl counts as Ctrl for the $1041 query.
  rig_.Key(vk::kRControl, true);
  rig_.Key(vk::kA, true);
  Frame();
  EXPECT_EQ(Trace(), (Lines{"12", "34", "-2", "1"}));
  Frame();
  // One frame later the wheel is back to 0, and the key query gives 0 because A and Ctrl are held
  // but not newly pressed.
  EXPECT_EQ(Trace(), (Lines{"12", "34", "0", "0"}));
}

TEST_F(InputCommandsTest, AClickIsToldForTheRestOfItsFrameOnly) {
  Start(Probe("\\sc\n\\put,ResultInt[0]\n\\sc\n\\put,ResultInt[0]"));
  Frame();
  EXPECT_EQ(Trace(), (Lines{"0", "0"}));
  script_->Click(TNaxScript::kNoPosition, TNaxScript::kNoPosition, false);
  Frame();
  EXPECT_EQ(Trace(), (Lines{"1", "1"}));
  Frame();
  EXPECT_EQ(Trace(), (Lines{"0", "0"}));
}

TEST_F(InputCommandsTest, SettingsCommandsReachTheInterpreterAndTheCursor) {
  Start("@@top\n\\scp,inp\n\\bsv,3,7\n\\?bsv\n\\put,ResultInt[0],ResultInt[1]\n\\mh,50\n\\halt");
  PassDeadTime();
  EXPECT_EQ(Trace(), (Lines{"3", "7"}));
  EXPECT_EQ(script_->State().cursorHideDelay, 50);
  // Fifty still milliseconds reach the 50 ms delay set by \mh.
  Frame(50);
  EXPECT_FALSE(rig_.input.PlatformCursorShown()) << "still for the delay";
  ASSERT_TRUE(script_->ExecutePiece("\\mh,0"));
  ASSERT_TRUE(script_->ExecutePiece("\\ms,0"));
  EXPECT_FALSE(script_->State().cursorShown);
  ASSERT_TRUE(script_->ExecutePiece("\\ms,1"));
  Frame();
  Frame();
  EXPECT_TRUE(rig_.input.PlatformCursorShown());
}

TEST_F(InputCommandsTest, NavigationMovesThePointerToTheNextHotSpot) {
  Start("@@top\n\\scp,skey\n\\a,$27,\"selectright\",\"\",0\n\\scp,inp\n\\halt");
  // The two hot spots lie 20 px on either side of the pointer, which is placed at (30, 20).
  script_->Objects().Add(std::make_unique<HotSpotObject>("left", ScreenPoint{10, 20}));
  script_->Objects().Add(std::make_unique<HotSpotObject>("right", ScreenPoint{50, 20}));
  PassDeadTime();
  rig_.Move(30, 20);
  Frame();
  // $27 is hex, so this binding is not the decimal 27 bound to Escape in other tests; here Right
  // reaches it.
  Press(vk::kRight);
  Frame();
  EXPECT_EQ(rig_.input.MousePosition(), (ScreenPoint{50, 20}));
  // \bs with LEFT moves the pointer to the spot on its left without any key.
  ASSERT_TRUE(script_->ExecutePiece("\\bs,\"LEFT\""));
  Frame();
  EXPECT_EQ(rig_.input.MousePosition(), (ScreenPoint{10, 20}));
}

}  // namespace
}  // namespace nax::testing
