/*
 * Drives a button object through hover, click, check and lock, reading the result as the label of
 * the motion being shown. Each test loads an in-memory animation, shows it and runs one update so
 * a motion is current. The hooks are counted through lambdas, and the click countdown is stepped
 * by updates. The last test saves the button after its image and message blocks and checks the
 * button's own trailing bytes and a load from them.
 */
#include "graphics/objects/button_lib.h"

#include <gtest/gtest.h>

#include "tests/graphics/objects/display_fixture.h"
#include "tests/graphics/objects/message_fixture.h"

namespace nax {
namespace {

using test::DisplayFixture;
using test::LabelledAnimation;

// "full.b" has all eight labelled motions; "bare.b" lacks every "*Off…" label except "*OffMouse",
// to exercise the fallbacks.
struct ButtonTest : ::testing::Test, DisplayFixture, test::MessageWorld {
  ButtonTest() {
    files["full.b"] = LabelledAnimation({"*OffMouse", "*OnMouse", "*OnClick", "*OffClick",
                                         "*OnCheck", "*OffCheck", "*OnLock", "*OffLock"});
    files["bare.b"] =
        LabelledAnimation({"*OffMouse", "*OnMouse", "*OnClick", "*OnCheck", "*OnLock"});
  }
  TButtonLib button{Image(), Message()};
  // The zero-length update applies the first motion so CurrentMotion is meaningful before any
  // input.
  void Open(const char* name) {
    ASSERT_TRUE(button.SetImage(name));
    button.Show();
    button.Update(255, 0);
  }
  std::string Label() { return button.MotionLabel(button.CurrentMotion()); }
};

TEST_F(ButtonTest, ClickSwitchesCountsDownAndCallsTheHook) {
  Open("full.b");
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  // The canvas is 40 × 20, so x = 50 lies outside the hit area.
  EXPECT_FALSE(button.ButtonClick(255, 50, 5));  // off the hit area
  // The event mask 0 shares no bit with the button's input mask, so the click is ignored.
  EXPECT_FALSE(button.ButtonClick(0, 5, 5));     // the mask does not match
  EXPECT_TRUE(button.ButtonClick(255, 5, 5));
  EXPECT_EQ(Label(), "*OnClick");
  EXPECT_EQ(clicks, 1);
  // The countdown starts at 4 after a click, drops by one per update and stops at 0 instead of
  // going negative.
  for (int expected : {4, 3, 2, 1, 0, 0}) {
    EXPECT_EQ(button.ClickCountdown(), expected);
    button.Update(255, 10);
  }
  // Once the countdown ends, a mouse move inside releases the click and leaves the hover motion
  // showing.
  button.MouseMove(255, 5, 5);  // "*OnClick" releases to "*OffClick", then hover
  EXPECT_EQ(Label(), "*OnMouse");
  // A locked button refuses clicks even over its hit area.
  button.SetLocked(true);
  EXPECT_FALSE(button.ButtonClick(255, 5, 5));
}

TEST_F(ButtonTest, CheckedButtonShowsOnCheckAndIsNotSwitchedByAClick) {
  Open("full.b");
  button.SetChecked(true);
  // Moving off and back on would normally show "*OnMouse"; a checked button keeps "*OnCheck"
  // instead.
  button.MouseMove(255, 50, 5);
  button.MouseMove(255, 5, 5);
  EXPECT_EQ(Label(), "*OnCheck");
  // The click is accepted and starts the countdown, but the motion does not switch to "*OnClick".
  EXPECT_TRUE(button.ButtonClick(255, 5, 5));
  EXPECT_EQ(Label(), "*OnCheck");
  EXPECT_EQ(button.ClickCountdown(), 4);
}

TEST_F(ButtonTest, LockAndCheckFallBackToOffMouse) {
  struct Row {
    const char* file;
    const char* afterUnlock;
    const char* afterUncheck;
  };
  // Each row names the motions expected after unchecking and after unlocking; "bare.b" has neither
  // "*OffLock" nor "*OffCheck", so both fall back to "*OffMouse".
  for (Row row :
       {Row{"full.b", "*OffLock", "*OffCheck"}, Row{"bare.b", "*OffMouse", "*OffMouse"}}) {
    Open(row.file);
    int on = 0, off = 0;
    button.onCheck = [&] { ++on; };
    button.offCheck = [&] { ++off; };
    button.SetLocked(true);
    EXPECT_EQ(Label(), "*OnLock") << row.file;
    // The onCheck hook is not called while locked.
    button.SetChecked(true);  // while locked only the flag changes
    EXPECT_EQ(Label(), "*OnLock") << row.file;
    EXPECT_EQ(on, 0);
    // Unlocking shows the check state that was set while locked.
    button.SetLocked(false);
    EXPECT_EQ(Label(), "*OnCheck") << row.file;
    button.SetChecked(false);
    EXPECT_EQ(Label(), row.afterUncheck) << row.file;
    EXPECT_EQ(off, 1);
    // Locking and then unlocking while unchecked shows the unlock motion.
    button.SetLocked(true);
    button.SetLocked(false);
    EXPECT_EQ(Label(), row.afterUnlock) << row.file;
    // Reset clears lock and check so the next row starts fresh.
    button.Reset();
  }
}

TEST_F(ButtonTest, CaptionTypesAtOnceWithoutWaitingForAPage) {
  Open("full.b");
  button.SetArea(0, 0, 40, 20);
  // SetWait appends no wait code to a caption, which the next check confirms.
  button.SetWait(500);  // nothing: the caption never waits
  EXPECT_EQ(button.Text().find("[w"), std::string::npos);
  // Three newlines push the pen below the 20-pixel area, yet the caption stays idle with no
  // page-full wait; the pen ends at x 32 after one character, y 96 after three lines of 32.
  button.AddText("[n][n][n]\x82\xa0");  // past the area's bottom: no page check
  EXPECT_EQ(button.State(), TMessageLib::kIdle);
  EXPECT_EQ(button.PenPosition(), (TextPen{32, 96}));
  EXPECT_EQ(button.MessageState(), TMessageLib::kIdle);
}

TEST_F(ButtonTest, StateRoundTripsAfterTheImageBlock) {
  Open("full.b");
  // Checked and locked first, so the first click is refused; after unlocking, the second click is
  // accepted and starts the countdown at 4 without switching the motion.
  button.SetChecked(true);
  button.SetLocked(true);
  button.ButtonClick(255, 5, 5);
  button.SetLocked(false);
  button.ButtonClick(255, 5, 5);
  MemoryStream stream;
  ASSERT_TRUE(button.SaveState(stream));
  // The image block and its filters, the message block and two empty texts, the button.
  ASSERT_EQ(stream.Size(),
            TImageLib::kBlockBytes + 32 + TMessageLib::kBlockBytes + 4 + TButtonLib::kBlockBytes);
  // The button block is last; its first three bytes are checked, locked and countdown.
  const uint8_t* tail = stream.Bytes().data() + stream.Size() - TButtonLib::kBlockBytes;
  EXPECT_EQ(tail[0], 1);
  EXPECT_EQ(tail[1], 0);
  EXPECT_EQ(tail[2], 4);
  // A fresh button loads the whole stream, image and message blocks included, and gets the same
  // flags back.
  TButtonLib copy(Image(), Message());
  stream.Seek(0);
  ASSERT_TRUE(copy.LoadState(stream));
  EXPECT_TRUE(copy.Checked());
  EXPECT_FALSE(copy.Locked());
  EXPECT_EQ(copy.ClickCountdown(), 4);
  EXPECT_TRUE(copy.Active());

  // One byte short of the full save.
  MemoryStream cut(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().end() - 1));
  // The failed load also clears the state loaded before: check off and no image name.
  EXPECT_FALSE(copy.LoadState(cut));
  EXPECT_FALSE(copy.Checked());
  EXPECT_EQ(copy.MainName(), "");
}

}  // namespace
}  // namespace nax
