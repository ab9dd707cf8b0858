/*
 * Scripts drive image objects through DisplayObjectsTest: Begin starts a script at @@top, Step
 * runs it, and each test compares what "\put" printed with the errors Reported or Errors returns.
 * The cases cover one command reaching several objects in scope, argument rules and ranges of
 * settings, filled rectangles, loading through the path list, how the camera moves drawing and
 * clicks alike, and the cursor overlays.
 */
#include <gtest/gtest.h>

#include "tests/script/display_objects/display_rig.h"

namespace nax::testing {
namespace {

using ImageCommandsTest = DisplayObjectsTest;

// "\scp,a,b" puts both images in scope, so a single "\p" moves both. "\ck" on a and c is taken by
// button c but refused by image a; that report ends the first step, and the second step finishes
// the script.
TEST_F(ImageCommandsTest, ACommandReachesEveryObjectInScopeAndEachTypeKnowsOnlyItsFamilies) {
  Begin(
      "@@top\n\\var,img,a\n\\var,img,b\n\\var,btn,c\n\\scp,a,b\n\\p,10,20,0,0\n"
      "\\scp,a\n\\?p\n\\put,ResultInt[0],ResultInt[1]\n"
      "\\scp,b\n\\?p\n\\put,ResultInt[0],ResultInt[1]\n"
      "\\scp,a,c\n\\ck,1\n\\scp,c\n\\?ck\n\\put,ResultInt\n\\halt");
  Step();
  EXPECT_EQ(Trace(), (Lines{"10", "20", "10", "20"}));
  EXPECT_TRUE(Reported("未定義の命令：\\ck,1"));
  Step();
  EXPECT_EQ(Trace(), Lines{"1"});  // the button took it before the image refused it
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(ImageCommandsTest, ArgumentRulesAndRangesOfTheSettings) {
  struct Case {
    std::string commands;  // run on a fresh image in scope
    std::string query;
    Lines expected;
    std::string error;  // empty: none
  };
  // The text is cut before the two-byte pair rather than splitting it, so it stays 62 bytes.
  const std::string pair62 = std::string(62, 'a') + "あ";  // 64 bytes: the pair does not fit
  // "\in" without an argument restores 255. "\dc" refuses -1 and 15 and keeps its default 13,
  // "\sc,16" is refused and keeps 14. An empty argument leaves that slot as it was. "\lsk" and
  // "\lst" queries clamp their index, so 300 reads slot 255 and -3 reads slot 0.
  const Case cases[] = {
      {"\\in,3\\in", "\\?in\\put,ResultInt", {"255"}, ""},
      {"\\in,0", "\\?in\\put,ResultInt", {"0"}, ""},
      {"\\out", "\\?out\\put,ResultInt", {"255"}, ""},
      {"\\dc,-1", "\\?dc\\put,ResultInt", {"13"}, "\\dc:範囲外のチャンネルを指定しました"},
      {"\\dc,15", "\\?dc\\put,ResultInt", {"13"}, "\\dc:範囲外のチャンネルを指定しました"},
      {"\\dc,14", "\\?dc\\put,ResultInt", {"14"}, ""},
      {"\\sc,16", "\\?sc\\put,ResultInt", {"14"}, "\\sc:範囲外のチャンネルを指定しました"},
      {"\\ui,1,2,3,4\\ui,,7",
       "\\?ui\\put,ResultInt[0],ResultInt[1],ResultInt[3]",
       {"1", "7", "4"},
       ""},
      {"\\us,\"" + pair62 + "\",\"b\"\\us,,\"c\"",
       "\\?us\\put,ResultStr[0],ResultStr[1]",
       {std::string(62, 'a'), "c"},
       ""},
      {"\\alg,1,2\\sp,3,-4",
       "\\?alg\\put,ResultInt[0],ResultInt[1]\\?sp\\put,ResultInt[1]",
       {"1", "2", "-4"},
       ""},
      {"\\tmp,2", "\\?tmp\\put,ResultInt", {"0"}, ""},
      {"\\tmp,1\\mm,3\\a,40,0", "\\?tmp\\?mm\\put,ResultInt\\?a\\put,ResultInt", {"3", "40"}, ""},
      {"\\flt,3,\"grey\"\\flt,16,\"x\"",
       "\\?flt,3\\put,ResultStr\\?flt,16\\put,ResultStr",
       {"grey", ""},
       ""},
      {"\\lsk,255,77\\lsk,0,5",
       "\\?lsk,300\\put,ResultInt\\?lsk,-3\\put,ResultInt",
       {"77", "5"},
       ""},
      {"\\lst,255,9", "\\?lst,256\\put,ResultInt", {"9"}, ""},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    // A new name per case gives each case a fresh image.
    const std::string name = "o" + std::to_string(round++);
    Begin("@@top\n\\var,img," + name + "\n\\scp," + name + "\n" + c.commands + "\n" + c.query +
          "\n\\halt");
    Step();
    // A reported error ends the step, so one more step runs the query.
    if (!c.error.empty()) {
      EXPECT_TRUE(Reported(c.error));
      Step();
    }
    EXPECT_EQ(Trace(), c.expected);
    EXPECT_EQ(Errors(), Lines{});
  }
}

// The rectangle is named by its corners, with lower-case hex colour. Being 100 wide from x 0, it
// covers 0 to 99, so x 100 shows the background.
TEST_F(ImageCommandsTest, AFilledRectangleIsNamedByItsEdgesAndShown) {
  Run("\\var,img,a\n\\scp,a\n\\fr,0,0,100,50,$FF00FF00\n\\e\n\\?l\n\\put,ResultStr[0]");
  EXPECT_EQ(Trace(), Lines{"rect,0,0,100,50,$ff00ff00"});
  EXPECT_EQ(Pixel(99, 40), 0xFF00FF00u);
  EXPECT_EQ(Pixel(100, 40), CameraStage::kBackground);
}

// The path entry "image" lets "\l" find image/b.b, and "\?l" reports that path with "\". "\m"
// takes an index or a label. The failed load names the file and its second argument, and it leaves
// the object with no main picture.
TEST_F(ImageCommandsTest, LoadsThroughThePathListAndReportsWhatFails) {
  File("image/b.b", test::LabelledAnimation({"*Default", "*OnMouse", "*Two"}));
  Begin(
      "@@top\n\\scp,path\n\\a,\"image\"\n\\var,img,a\n\\scp,a\n\\l,\"b.b\"\n\\e\n"
      "\\m,2\n\\?m\n\\put,ResultInt,ResultStr\n\\m,\"*OnMouse\"\n\\?m\n\\put,ResultInt,ResultStr\n"
      "\\?wh\n\\put,ResultInt[0],ResultInt[1]\n\\?l\n\\put,ResultStr[0]\n"
      "\\l,\"none.b\",\"x\"\n\\halt");
  Step();
  EXPECT_EQ(Trace(), (Lines{"2", "*Two", "1", "*OnMouse", "40", "20", "image\\b.b"}));
  EXPECT_TRUE(Reported("\\l：画像にロードに失敗：none.b:x"));
  EXPECT_EQ(Object("0_a,0").Image().MainName(), "");
}

// The camera moves what lies below layer 1000 and what the mouse finds there alike.
TEST_F(ImageCommandsTest, TheCameraShiftsDrawingAndClicksTheSameWay) {
  // With the camera at x 100, objects below layer 1000 are drawn 100 to the left: a and b at x 300
  // show at 200, while f on layer 1000 stays at 300. Clicks shift the same way, so 310 misses b
  // and 210 hits it. HotSpot is empty until a click offset is set, then it is 300 - 100 + 5, 20 +
  // 5.
  stage_.camera = {100, 0};
  Begin(
      "@@top\n\\var,img,a\n\\var,btn,b\n\\var,img,f\n"
      "\\scp,a\n\\fr,0,0,10,10,$FFFF0000\n\\p,300,0,0,0\n\\e\n"
      "\\scp,b\n\\fr,0,0,20,10,$FF0000FF\n\\p,300,20,0,0\n\\ss,0,0,20,10\n\\e\n"
      "\\scp,f\n\\fr,0,0,10,10,$FF00FF00\n\\p,300,36,1000,0\n\\e\n"
      "\\btn,0\n\\put,ResultBtn\n\\halt");
  Step();
  Step();
  EXPECT_EQ(Pixel(205, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(305, 5), CameraStage::kBackground);
  EXPECT_EQ(Pixel(205, 25), 0xFF0000FFu);
  EXPECT_EQ(Pixel(305, 40), 0xFF00FF00u);  // fixed to the screen
  script_->Click(310, 25, false);
  Step();
  EXPECT_EQ(Trace(), Lines{});
  script_->Click(210, 25, false);
  Step();
  EXPECT_EQ(Trace(), Lines{"0_b,0"});
  EXPECT_EQ(Object("0_b,0").HotSpot(-1), std::nullopt);
  Object("0_b,0").Image().SetClickOffset(5, 5);
  EXPECT_EQ(Object("0_b,0").HotSpot(-1), (ScreenPoint{205, 25}));
}

// "csr" and "scsr" command the overlay wait cursor and notice. While "\clk" waits, the cursor
// plays motion 1, "*OnClick".
TEST_F(ImageCommandsTest, TheCursorObjectsCommandTheOverlayImages) {
  File("c.b", test::LabelledAnimation({"*Default", "*OnClick", "*OnWait"}));
  Begin(
      "@@top\n\\scp,csr\n\\l,\"c.b\"\n\\e\n\\scp,scsr\n\\fr,0,0,4,4,$FF0000FF\n\\e\n"
      "\\clk\n\\halt");
  for (int i = 0; i < 3; ++i) Step();  // a load lets two steps take no time
  EXPECT_EQ(overlays_->WaitCursor().CurrentMotion(), 1);
  EXPECT_EQ(overlays_->Notice().MainName(), "rect,0,0,4,4,$ff0000ff");
  EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
}

}  // namespace
}  // namespace nax::testing
