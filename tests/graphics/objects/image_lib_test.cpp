/*
 * Tests the image display object: easing curves, timed moves and fades, anchors, drawing rules,
 * hover motions, image loading by name, deferred changes and the saved state block. Each fixture
 * test loads a 40 × 20 animation of four labelled motions from memory. Drawing is checked by
 * sampling one pixel of a cell list rendered over black, and saving by byte offsets in the
 * serialized block. Several tests save one object and load into a fresh one to check what survives
 * and what is refused.
 */
#include "graphics/objects/image_lib.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/serializer.h"
#include "graphics/core/png_writer.h"
#include "tests/graphics/objects/display_fixture.h"

namespace nax {
namespace {

using test::DisplayFixture;
using test::LabelledAnimation;
using test::PictureBytes;

// The motion index follows this order, so CurrentMotion 1 is "*OnMouse", 2 "*Enable" and 3
// "*Disable".
const std::vector<std::string> kLabels = {"*OffMouse", "*OnMouse", "*Enable", "*Disable"};

struct ImageTest : ::testing::Test, DisplayFixture {
  ImageTest() { files["btn.b"] = LabelledAnimation(kLabels); }
  // The image reads the fixture's deferred flag through this pointer, so later tests can toggle
  // it.
  TImageLib image{Image(), &deferred};
};

TEST(EaseMove, FollowsEachKindAcrossTheMove) {
  struct Row {
    int kind;
    int64_t d;
    int32_t value;
  };
  // Each row is a kind, a progress d in 1/1024 of the move and the expected value from 0 to 1024.
  // Kinds 1 and 5 are linear, 2 starts at 171 rather than 0, 3 rises fast and 4 slow, and 9 jumps
  // to the end. A negative d clamps to the start, and d = 1024 ends at 1024 for every kind.
  const Row rows[] = {
      {1, 0, 0},       {1, 256, 256}, {1, 512, 512},  {1, 1023, 1023}, {1, 1024, 1024},
      {1, -5, 0},      {2, 0, 171},   {2, 256, 325},  {2, 512, 512},   {2, 1023, 853},
      {2, 1024, 1024}, {3, 0, 0},     {3, 256, 511},  {3, 512, 830},   {3, 1023, 1024},
      {3, 1024, 1024}, {4, 0, 0},     {4, 256, 37},   {4, 512, 194},   {4, 1023, 1022},
      {4, 1024, 1024}, {5, 0, 0},     {5, 256, 256},  {5, 512, 512},   {5, 1023, 1023},
      {5, 1024, 1024}, {9, 0, 1024},  {9, 512, 1024},
  };
  SharedRandom random;
  for (const Row& row : rows) {
    EXPECT_EQ(EaseMove(0, 1024, row.kind, row.d, random), row.value) << row.kind << " " << row.d;
  }
}

TEST(EaseMove, KindSixShakesAroundKindThreeByTheSharedSequence) {
  // The copy starts at the same point of the shared sequence, so its draws predict those made by
  // kind 6.
  SharedRandom random, copy;
  for (int64_t d : {0, 256, 512, 1023}) {
    double t = double(d) / 1024;
    int32_t r = copy.Draw(40);
    // Kind 6 is kind 3 plus a draw in 0..39 centred on zero and shrunk by the remaining fraction 1
    // − t, so the shake dies out towards the end.
    int32_t expected = EaseMove(0, 1024, 3, d, copy) + int32_t(std::nearbyint((r - 20) * (1 - t)));
    EXPECT_NEAR(EaseMove(0, 1024, 6, d, random), expected, 1) << d;
  }
  // At the end of the move the shake is gone and the value is exactly the target.
  EXPECT_EQ(EaseMove(0, 1024, 6, 1024, random), 1024);
}

TEST_F(ImageTest, MoveStartsFromThePreviousTarget) {
  ASSERT_TRUE(image.SetImage("btn.b"));
  // A zero-time move places the object at once.
  image.MoveTo(100, 0, 10, 0);
  image.MoveTo(200, 0, 20, 1000);
  image.Update(255, 400);  // current x 140 now
  // The new move starts from the previous target, 200, not from the current 140.
  image.MoveTo(300, 0, 30, 1000);
  image.Update(255, 0);
  EXPECT_EQ(image.X(), 200);
  image.Update(255, 500);
  // Halfway through: x 200 → 300 gives 250 and z 20 → 30 gives 25.
  EXPECT_EQ(image.X(), 250);
  EXPECT_EQ(image.Z(), 25);
  // 1100 ms have passed since the third move began, past its 1000 ms, so x stays at the target.
  image.Update(255, 600);
  EXPECT_EQ(image.X(), 300);
}

TEST_F(ImageTest, LongMovesAndFadesDoNotOverflow) {
  ASSERT_TRUE(image.SetImage("btn.b"));
  // One hour in milliseconds.
  const int32_t hour = 3600000;
  image.MoveTo(1000, 0, 0, hour);
  image.FadeTo(0, hour);
  image.Update(255, hour / 2);
  // Halfway through an hour-long move gives exactly half the distance, so the progress sum does
  // not overflow.
  EXPECT_EQ(image.X(), 500);
  EXPECT_EQ(image.Alpha(), 128);  // 255 → 0, halfway, 127.5 rounds to even
}

TEST_F(ImageTest, AnchorsShiftTheReferencePoint) {
  ASSERT_TRUE(image.SetImage("btn.b"));  // 40 x 20 canvas
  image.Show();
  image.MoveTo(100, 50, 0, 0);
  struct Row {
    int h, v, left, top;
  };
  // Anchor 0 puts the top-left at (100, 50); anchor 1 shifts by half the 40 × 20 canvas to (80,
  // 40); anchor 2 by the whole canvas to (60, 30).
  for (Row row : {Row{0, 0, 100, 50}, Row{1, 1, 80, 40}, Row{2, 2, 60, 30}}) {
    image.SetAnchor(row.h, row.v);
    image.Update(255, 0);
    EXPECT_TRUE(image.HitTest(row.left, row.top)) << row.h;
    EXPECT_FALSE(image.HitTest(row.left - 1, row.top)) << row.h;
    // The hit area is inclusive up to (left + 39, top + 19) and ends at left + 40.
    EXPECT_TRUE(image.HitTest(row.left + 39, row.top + 19)) << row.h;
    EXPECT_FALSE(image.HitTest(row.left + 40, row.top)) << row.h;
    auto draw = [&](auto& c) { image.Draw(c, 255, 0, 0); };
    // 0x101010 is the fill colour of motion 0, the first label.
    EXPECT_EQ(Pixel(row.left, row.top, draw, 200, 100), 0xFF101010u);
    EXPECT_EQ(Pixel(row.left - 1, row.top, draw, 200, 100), 0xFF000000u);
  }
}

TEST_F(ImageTest, DrawNeedsMaskVisibilityNameAlphaAndTheMouseInTheView) {
  // True when anything is drawn at (5, 5), with the draw mask given by the caller.
  auto drawn = [&](uint32_t mask = 255) {
    return Pixel(5, 5, [&](auto& c) { image.Draw(c, mask, 0, 0); }) != 0xFF000000u;
  };
  ASSERT_TRUE(image.SetImage("btn.b"));
  EXPECT_FALSE(drawn());  // SetImage hides
  image.Show();
  image.Update(255, 0);
  EXPECT_TRUE(drawn());
  image.SetDrawMask(2);
  // The object's draw mask 2 is ANDed with the caller's: 1 shares no bit, 3 does.
  EXPECT_FALSE(drawn(1));
  EXPECT_TRUE(drawn(3));
  image.SetViewRect(0, 0, 10, 10);
  // With a view rect set, the object only draws while the mouse is inside it, and the mouse starts
  // far off-screen.
  EXPECT_FALSE(drawn());  // mouse still at -10000
  image.MouseMove(255, 9, 9);
  EXPECT_TRUE(drawn());
  // x = 10 is outside, so the view rect's right edge is exclusive.
  image.MouseMove(255, 10, 9);
  EXPECT_FALSE(drawn());
  // A view rect of zero width no longer limits drawing, though the mouse is still at x = 10.
  image.SetViewRect(0, 0, 0, 10);
  image.FadeTo(100000, 0);  // an alpha out of range draws opaque
  EXPECT_TRUE(drawn());
  image.FadeTo(0, 0);
  EXPECT_FALSE(drawn());
}

TEST_F(ImageTest, HoverSwitchesLabelledMotionsAndCallsTheHooks) {
  int on = 0, off = 0;
  image.onMouse = [&] { ++on; };
  image.offMouse = [&] { ++off; };
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.Show();
  image.Update(255, 0);
  image.SetInputMask(2);
  // Event mask 1 and input mask 2 share no bit, so the move is ignored.
  image.MouseMove(1, 5, 5);  // the mask does not match
  EXPECT_EQ(on, 0);
  image.SetInputMask(255);
  image.MouseMove(1, 5, 5);
  // A second move inside switches nothing more and does not call the hook again.
  image.MouseMove(1, 6, 5);
  EXPECT_EQ(image.CurrentMotion(), 1);
  EXPECT_EQ(on, 1);
  image.MouseMove(1, 50, 5);
  EXPECT_EQ(image.CurrentMotion(), 0);
  EXPECT_EQ(off, 1);

  files["plain.b"] = LabelledAnimation({"idle"});
  ASSERT_TRUE(image.SetImage("plain.b"));
  image.Show();
  image.Update(255, 0);
  // Without an "*OnMouse" motion, hovering neither switches the motion nor calls onMouse.
  image.MouseMove(1, 5, 5);  // no "*OnMouse": nothing switches, no hook
  EXPECT_EQ(image.CurrentMotion(), 0);
  EXPECT_EQ(on, 1);
}

TEST_F(ImageTest, SetMotionOnAnInactiveObjectHidesIt) {
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.Show();
  // Switching motion on a visible, active object keeps it visible.
  image.SetMotion(1, false);
  EXPECT_TRUE(image.Visible());
  // With a "*Disable" motion present, Disable shows it (index 3) rather than hiding.
  image.Disable();  // "*Disable" present: visible, inactive
  EXPECT_TRUE(image.Visible());
  EXPECT_FALSE(image.Active());
  EXPECT_EQ(image.CurrentMotion(), 3);
  // An inactive object is hidden by any SetMotion call.
  image.SetMotion(0, false);
  EXPECT_FALSE(image.Visible());
  image.Enable();
  // Enable shows "*Enable", index 2, and makes the object active again.
  EXPECT_EQ(image.CurrentMotion(), 2);
  EXPECT_TRUE(image.Active());
}

TEST_F(ImageTest, SetImageLoadsOnlyWhatChanged) {
  files["pic.bmp"] = PictureBytes(4, 2, 0xFF00FF00);
  // The name is normalised, so the "sub/.." step drops out of MainName.
  ASSERT_TRUE(image.SetImage("sub/../pic.bmp"));
  EXPECT_EQ(image.MainName(), "pic.bmp");
  EXPECT_EQ(image.ImageWidth(), 4);
  // The same name again does not reopen the file.
  ASSERT_TRUE(image.SetImage("pic.bmp"));
  EXPECT_EQ(opened.size(), 1u);
  // The final true argument forces the file to be read again.
  ASSERT_TRUE(image.SetImage("pic.bmp", {}, {}, {}, {}, false, true));
  EXPECT_EQ(opened.size(), 2u);
  // A failed load clears the image name.
  EXPECT_FALSE(image.SetImage("missing.bmp"));
  EXPECT_EQ(image.MainName(), "");
  EXPECT_FALSE(image.SetImage(""));
}

TEST_F(ImageTest, RectangleNamesGiveEdgesAndDefaults) {
  image.SetRect(10, 5, 20, 15, 0xFFFF0000);
  // The rectangle is stored as a name of the form "rect,left,top,right,bottom,$colour", colour in
  // lowercase hex.
  EXPECT_EQ(image.MainName(), "rect,10,5,20,15,$ffff0000");
  image.Show();
  image.Update(255, 0);
  auto at = [&](int x, int y) { return Pixel(x, y, [&](auto& c) { image.Draw(c, 255, 0, 0); }); };
  EXPECT_EQ(at(10, 5), 0xFFFF0000u);
  // Right and bottom are exclusive: (19, 14) is inside, x 20 and y 15 are not.
  EXPECT_EQ(at(19, 14), 0xFFFF0000u);
  EXPECT_EQ(at(20, 14), 0xFF000000u);
  EXPECT_EQ(at(19, 15), 0xFF000000u);
  EXPECT_EQ(at(9, 5), 0xFF000000u);
  // Upper case is accepted, and empty fields take the defaults 0, 0, 800, 600, which cover the
  // whole 100 × 60 test screen.
  ASSERT_TRUE(image.SetImage("RECT,,,,,$ff0000ff"));  // defaults 0, 0, 800, 600
  image.Show();
  image.Update(255, 0);
  EXPECT_EQ(Pixel(99, 59, [&](auto& c) { image.Draw(c, 255, 0, 0); }), 0xFF0000FFu);
}

TEST_F(ImageTest, DeferredChangesAreRecordedAndRestoreAppliesThem) {
  // While the flag is set, changes are recorded instead of applied: nothing is opened and the name
  // stays empty.
  deferred = true;
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.SetMotionByLabel("*OnMouse", false);
  image.Enable();
  EXPECT_EQ(image.MainName(), "");
  EXPECT_TRUE(opened.empty());
  deferred = false;
  // Restore replays the recorded load, motion and enable once the flag is clear.
  image.Restore();
  EXPECT_EQ(image.MainName(), "btn.b");
  EXPECT_TRUE(image.Visible());
  EXPECT_TRUE(image.Active());
  EXPECT_EQ(image.CurrentMotion(), 1);

  deferred = true;
  // Disabling while deferred still hides at once, and Restore does not bring it back.
  image.Disable();  // hides at once, even with a "*Disable" motion
  EXPECT_FALSE(image.Visible());
  deferred = false;
  image.Restore();
  EXPECT_FALSE(image.Visible());
  EXPECT_EQ(image.MainName(), "btn.b");
}

TEST_F(ImageTest, MotionHookSeesMotionsChange) {
  int changes = 0;
  image.onMotion = [&] { ++changes; };
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.Show();
  image.Update(255, 10);
  image.SetMotion(1, false);
  image.Update(255, 10);
  image.Update(255, 10);
  // Over the three updates and one motion switch, the hook runs once.
  EXPECT_EQ(changes, 1);
}

// ---- The saved block ----

std::vector<uint8_t> Saved(TImageLib& image) {
  // The failing expectation flags a failed save while still returning what was written.
  MemoryStream stream;
  EXPECT_TRUE(image.SaveState(stream));
  return stream.TakeBytes();
}

TEST_F(ImageTest, BlockFieldsSitAtTheirOffsets) {
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.Show();
  image.SetEasing(5);
  image.SetInputMask(0x11223344);
  image.MoveTo(7, 8, 9, 0);
  image.UserStrings()[1] = "abc";
  std::vector<uint8_t> bytes = Saved(image);
  // The block is followed by 32 more bytes, 16 × 2, which must be there.
  ASSERT_GE(bytes.size(), TImageLib::kBlockBytes + 16 * 2u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 255);
  EXPECT_EQ(bytes[2058], 7);
  EXPECT_EQ(bytes[2074], 14);
  EXPECT_EQ(bytes[2078], 13);
  EXPECT_EQ(bytes[2082], 5);
  // Byte 2082 holds the name's length and the name follows from 2083.
  EXPECT_EQ(std::string(bytes.begin() + 2083, bytes.begin() + 2088), "btn.b");
  // The mouse x starts at -10000; its second little-endian byte at 2355 is 0xD8.
  EXPECT_EQ(int8_t(bytes[2354 + 1]), int8_t(0xD8));  // -10000 = F0 D8 FF FF
  // The easing kind set by SetEasing.
  EXPECT_EQ(bytes[2426], 5);
  // User strings are 64-byte fields from 2443 with a length byte first, so string 1's length sits
  // at 2507.
  EXPECT_EQ(bytes[2443 + 64], 3);
  // The input mask is stored little-endian: 0x44 first at 2707, 0x11 last at 2710.
  EXPECT_EQ(bytes[2707], 0x44);
  EXPECT_EQ(bytes[2710], 0x11);
  // Everything from 3112 to the end of the block is zero when nothing else is stored there.
  for (size_t i = 3112; i < TImageLib::kBlockBytes; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes.size(), TImageLib::kBlockBytes + 16 * 2u);
}

TEST_F(ImageTest, StateRoundTripsWithRegistersFiltersAndMemorySlots) {
  TARGB8888 shot;
  shot.SetSize(4, 4);
  shot.FillRect({0, 0, 4, 4}, 0xFF336699);
  // A "$$$" name is saved together with its picture, so the copy can rebuild it without the
  // loader.
  files["$$$shot.png"] = EncodePng(shot);  // not ".bmp": still found after a load
  files["$$$clear.bmp"] = PictureBytes(4, 4, 0x80112233);
  ASSERT_TRUE(image.SetImage("$$$shot.png", "$$$clear.bmp"));
  image.Show();
  image.SetFilter(0, "mirror");
  image.MoveTo(30, 40, 5, 0);
  image.Animation().LayerTimes()[0] = 77;
  image.Animation().LayerWaits()[1] = 66;
  image.SetSoundVolume(99);
  image.UserIntegers()[2] = -4;
  std::vector<uint8_t> bytes = Saved(image);

  // A second fixture with no files: a load that read through it would fail or record an open.
  DisplayFixture other;  // a fresh game: nothing to load "$$$" names from
  TImageLib copy(other.Image());
  MemoryStream stream(bytes);
  ASSERT_TRUE(copy.LoadState(stream));
  // Nothing was opened: both "$$$" pictures came out of the save.
  EXPECT_TRUE(other.opened.empty());
  EXPECT_EQ(copy.MainName(), "$$$shot.png");
  EXPECT_EQ(copy.ImageWidth(), 4);
  EXPECT_TRUE(copy.Visible());
  EXPECT_EQ(copy.X(), 30);
  EXPECT_EQ(copy.UserIntegers()[2], -4);
  EXPECT_EQ(copy.Animation().LayerTimes()[0], 77);
  EXPECT_EQ(copy.Animation().LayerWaits()[1], 66);
  // Part 1 replaced image 0: the transparent picture came back through PNG, alpha and all.
  EXPECT_EQ(copy.Animation().Image(0).picture->Pixel(1, 1), 0x80112233u);
  EXPECT_EQ(copy.Animation().Image(0).filter, "mirror");
  // Saving is deterministic, and the first 3112 bytes match the original save.
  EXPECT_EQ(Saved(copy), Saved(copy));
  std::vector<uint8_t> again = Saved(copy);
  EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 3112),
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3112));
}

TEST_F(ImageTest, DisabledButVisibleStaysInactiveAfterLoading) {
  ASSERT_TRUE(image.SetImage("btn.b"));
  image.Show();
  image.Disable();
  // Disable with a "*Disable" motion leaves the object visible but inactive, and the load must
  // keep both.
  std::vector<uint8_t> bytes = Saved(image);
  TImageLib copy(Image());
  MemoryStream stream(bytes);
  ASSERT_TRUE(copy.LoadState(stream));
  EXPECT_TRUE(copy.Visible());
  EXPECT_FALSE(copy.Active());
}

TEST_F(ImageTest, CraftedSavesNeverReachTheLoaderOrPastTheStream) {
  std::vector<uint8_t> bytes = Saved(image);
  // A "$$$" name with no picture data written over the saved name.
  const std::string name = "$$$fileimport,/etc/passwd";
  bytes[2082] = uint8_t(name.size());
  std::copy(name.begin(), name.end(), bytes.begin() + 2083);
  // User string 0's length byte claims 200 bytes in a 64-byte field.
  bytes[2443] = 200;  // a length byte over its field is cut
  MemoryStream stream(bytes);
  ASSERT_TRUE(image.LoadState(stream));
  // The name is neither opened nor kept, while the rest of the block still loads.
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(image.MainName(), "");
  // The length is cut to the 63 bytes its field can hold.
  EXPECT_EQ(image.UserStrings()[0].size(), 63u);

  std::vector<uint8_t> cut = Saved(image);
  // Byte 3112 is set as if stored data followed, but the stream ends at the block.
  cut[3112] = 1;  // a flagged slot that is not there
  MemoryStream short_stream(cut);
  image.MoveTo(5, 5, 5, 0);
  EXPECT_FALSE(image.LoadState(short_stream));
  // The failed load resets the object, undoing the move to (5, 5) made just before.
  EXPECT_EQ(image.X(), 0);
}

}  // namespace
}  // namespace nax
