/*
 * Each display object type (img, msg, btn, simg, sbtn) is shown by the same commands, described by
 * DescribeState, saved to a MemoryStream and loaded into a fresh object from CreateObject. The two
 * must then describe alike, carry the same user integers and draw the same frame. FrameOf draws
 * one object alone into its own cell list, so the comparison sees nothing else. The other tests
 * check "\swap" between objects and a fast run to a script line.
 */
#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "tests/script/display_objects/display_rig.h"

namespace nax::testing {
namespace {

class DisplayObjectClassesTest : public DisplayObjectsTest {
 protected:
  void SetUp() override {
    DisplayObjectsTest::SetUp();
    // An animation with three labelled motions and an 8 by 4 picture, both in the game data
    // folder, for the objects to load.
    File("b.b", test::LabelledAnimation({"*Default", "*OnMouse", "*Two"}));
    File("p.bmp", test::PictureBytes(8, 4, 0xFF0000FF));
  }
  // The frame the object alone draws.
  std::vector<uint32_t> FrameOf(TNaxObjectDataCustom& object) {
    // A private cell list the size of the screen holds only this object's cells, unlike the
    // stage's frame.
    TARGB8888CellDraw cells;
    cells.SetScreenSize(kWidth, kHeight);
    object.Draw(cells, -1, true);
    cells.Render(CameraStage::kBackground, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      // Alpha is forced to opaque so that only colour is compared.
      for (int x = 0; x < kWidth; ++x) pixels.push_back(cells.Screen().Pixel(x, y) | 0xFF000000);
    }
    return pixels;
  }
};

// Loads b.b with p.bmp, picks motion 2, places the object at 10,20 on layer 5, sets alpha 128 and
// user integer 0 to 4. kShownState is how that reads back.
constexpr std::string_view kShown =
    "\\l,\"b.b\",\"p.bmp\"\n\\e\n\\m,2\n\\p,10,20,5,0\n\\a,128,0\n\\ui,4\n";
constexpr std::string_view kShownState = "xyza(10,20,5,128)file(b.b,p.bmp)show(1)motion(2,*Two)";

TEST_F(DisplayObjectClassesTest, DescribeSaveAndLoadIntoAFreshObject) {
  for (std::string keyword : {"img", "msg", "btn", "simg", "sbtn"}) {
    SCOPED_TRACE(keyword);
    const std::string variable = "v" + keyword;
    Begin("@@top\n\\var," + keyword + "," + variable + "\n\\scp," + variable + "\n" +
          std::string(kShown) + "\\halt");
    Step();
    TNaxObjectDataCustom& shown = Object("0_" + variable + ",0");
    EXPECT_EQ(shown.DescribeState(), kShownState);
    MemoryStream stream;
    ASSERT_TRUE(shown.SaveToStream(stream));
    std::unique_ptr<TNaxObjectDataCustom> fresh = script_->CreateObject(keyword, "copy");
    // A fresh object reads back empty names, alpha 255, hidden, motion 0.
    EXPECT_EQ(fresh->DescribeState(), "xyza(0,0,0,255)file(,)show(0)motion(0,NoName)");
    stream.Seek(0);
    ASSERT_TRUE(fresh->LoadFromStream(stream));
    EXPECT_EQ(fresh->DescribeState(), kShownState);
    // User integers do not appear in the description, so they are checked on their own.
    EXPECT_EQ(static_cast<DisplayObjectData&>(*fresh).Image().UserIntegers()[0], 4);
    // Both objects advance once, so their frames are compared at the same point.
    fresh->Advance(-1, 0);
    shown.Advance(-1, 0);
    EXPECT_EQ(FrameOf(*fresh), FrameOf(shown));
    EXPECT_EQ(FrameOf(shown)[20 * kWidth + 10], 0xFF181818u);
  }
}

TEST_F(DisplayObjectClassesTest, SwapExchangesWhatTwoObjectsOfOneTypeShow) {
  // "\swap,a,c" pairs an img with a msg and is reported as failing; "\swap,a,b" exchanges
  // everything the two show.
  Begin("@@top\n\\var,img,a\n\\var,img,b\n\\var,msg,c\n\\scp,a\n" + std::string(kShown) +
        "\\scp,b\n\\fr,0,0,4,4,$FF00FF00\n\\swap,a,b\n\\swap,a,c\n\\halt");
  Step();
  EXPECT_TRUE(Reported("オブジェクトのスワップに失敗しました:"));
  EXPECT_EQ(Object("0_b,0").DescribeState(), kShownState);
  // a now holds b's rectangle, and c, never loaded, still has no main picture.
  EXPECT_EQ(Object("0_a,0").Image().MainName(), "rect,0,0,4,4,$ff00ff00");
  EXPECT_EQ(Object("0_c,0").Image().MainName(), "");
}

TEST_F(DisplayObjectClassesTest, AFastRunToALineEndsInTheFinalState) {
  Begin(
      "@@top\n\\var,img,a\n\\scp,a\n\\l,\"p.bmp\"\n\\e\n\\l,\"b.b\"\n\\m,1\n\\d\n\\e\n\\m,2\n"
      "\\p,10,20,5,0\n\\a,128,0\n\\ui,4\n\\put,\"there\"\n\\halt");
  script_->RunToLine(14, true);
  for (int i = 0; i < 10 && script_->DebugRunActive(); ++i) Step();
  EXPECT_FALSE(script_->DebugRunActive());
  // The first 17 characters are the position and alpha part; the second "\l" named only b.b, so
  // the picture name is gone.
  EXPECT_EQ(Object("0_a,0").DescribeState(),
            std::string(kShownState.substr(0, 17)) + "file(b.b,)show(1)motion(2,*Two)");
  EXPECT_EQ(Errors(), Lines{});
}

}  // namespace
}  // namespace nax::testing
