/*
 * Tests the scroll bar commands: value limits and queries, dragging with the pointer through an
 * offset camera, and swapping and saving a bar. The fixture adds the input commands to the display
 * rig, so \btn and the inp scope's \gsc can see the drag. It also provides a 100-pixel track
 * animation and a 10-pixel thumb animation. Tests set input_.at and input_.held before a Step to
 * simulate the pointer.
 */
#include <gtest/gtest.h>

#include "services/input_objects.h"
#include "services/system_keys.h"
#include "tests/script/display_objects/display_rig.h"
#include "tests/services/input_rig.h"

namespace nax::testing {
namespace {

// A 100 x 10 track with a 10 x 10 thumb: values 0..10 over x 5..95 of the track.
class ScrollBarCommandsTest : public DisplayObjectsTest {
 protected:
  void SetUp() override {
    DisplayObjectsTest::SetUp();
    InstallInputCommands(script_->Types(), rig_.input, keys_, nullptr);
    // The 10-pixel thumb centre can move from x 5 to x 95 of the track, so 90 pixels span the
    // values 0 to 10.
    File("track.b", test::LabelledAnimation({"idle"}, 100, 10));
    File("thumb.b", test::LabelledAnimation({"idle"}, 10, 10));
  }
  InputRig rig_;
  // keys_ is built from rig_.input, so rig_ must stay declared before it.
  TNaxSystemKey keys_{rig_.input};
};

TEST_F(ScrollBarCommandsTest, ValueRangeAndQueries) {
  Begin(
      "@@top\n\\var,bar,s\n\\scp,s\n\\l,\"track.b\",\"thumb.b\",0\n\\p,20,4,7\n\\e\n"
      "\\mv,10\n\\v,20\n\\?v\n\\put,ResultInt\n\\mv,0\n\\?mv\n\\put,ResultInt\n"
      "\\?p\n\\put,ResultInt[0],ResultInt[1],ResultInt[2]\n\\?l\n\\put,ResultStr[1]\n"
      "\\dc,15\n\\d\n\\?v\n\\put,ResultInt\n\\?e\n\\put,ResultInt\n\\halt");
  Step();
  // \v,20 is held to the maximum of 10, and \mv,0 leaves that maximum at 10.
  EXPECT_EQ(Trace(), (Lines{"10", "10", "20", "4", "7", "thumb.b"}));
  // Channel 15 is outside the range \dc accepts.
  EXPECT_TRUE(Reported("\\dc:範囲外のチャンネルを指定しました"));
  Step();
  EXPECT_EQ(Trace(), (Lines{"0", "0"}));  // nothing told while the bar is not shown
  EXPECT_EQ(Object<TNaxObjectDataScrollBar>("0_s,0").DescribeState(),
            "xyza(20,4,7,255)file(track.b,thumb.b)show(0)");
}

// The camera at (100, 0) shows the bar at x 20: a drag there is a drag on the bar.
TEST_F(ScrollBarCommandsTest, ADragThroughTheCameraChangesTheValueAndGscReportsIt) {
  stage_.camera = {100, 0};
  Begin(
      "@@top\n\\var,bar,s\n\\var,bar,t\n\\scp,s\n\\l,\"track.b\",\"thumb.b\",0\n\\p,120,0,0\n"
      "\\mv,10\n\\ui,6\n\\us,\"moved\"\n\\e\n\\btn,0\n\\halt");
  Step();
  // The second step reaches the \btn wait, where the pointer is read.
  Step();
  // 50 pixels into the track is 45 past the thumb's first centre, and 45 / 90 * 10 gives a value
  // of 5.
  input_.at = {20 + 50, 5};  // half way along the usable range
  input_.held = true;
  Step();
  EXPECT_EQ(Object<TNaxObjectDataScrollBar>("0_s,0").Bar().Value(), 5);
  // Screen x 140 is past the track's right edge at x 120, so the value stays at 5.
  input_.at = {20 + 120, 5};  // off the track
  Step();
  EXPECT_EQ(Object<TNaxObjectDataScrollBar>("0_s,0").Bar().Value(), 5);
  EXPECT_TRUE(script_->RunLine(
      "\\scp,inp\\gsc\\put,ResultObj,ResultInt[0],ResultStr[0]\\gsc\\put,ResultObj"));
  EXPECT_EQ(Trace(), (Lines{"0_s,0", "6", "moved", ""}));
}

TEST_F(ScrollBarCommandsTest, SaveLoadAndSwap) {
  Begin(
      "@@top\n\\var,bar,s\n\\var,bar,t\n\\scp,s\n\\l,\"track.b\",\"thumb.b\",0\n\\p,20,4,7\n"
      "\\mv,10\n\\v,3\n\\e\n\\swap,s,t\n\\halt");
  Step();
  auto& moved = Object<TNaxObjectDataScrollBar>("0_t,0");
  EXPECT_EQ(moved.Bar().Value(), 3);
  // After the swap, the object named s holds the empty bar.
  EXPECT_EQ(Object<TNaxObjectDataScrollBar>("0_s,0").Bar().TrackName(), "");
  MemoryStream stream;
  ASSERT_TRUE(moved.SaveToStream(stream));
  std::unique_ptr<TNaxObjectDataCustom> fresh = script_->CreateObject("bar", "copy");
  // The stream must be rewound to the start before the fresh bar can read back what was saved.
  stream.Seek(0);
  ASSERT_TRUE(fresh->LoadFromStream(stream));
  EXPECT_EQ(fresh->DescribeState(), moved.DescribeState());
  EXPECT_EQ(static_cast<TNaxObjectDataScrollBar&>(*fresh).Bar().Value(), 3);
}

}  // namespace
}  // namespace nax::testing
