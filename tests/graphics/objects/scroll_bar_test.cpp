/*
 * Tests a scroll bar made of a track picture and a thumb picture. The thumb's position follows the
 * value and the maximum, and clicks or drags on the track set the value. Vertical bars swap the
 * axes, and the saved state reloads with impossible ranges repaired. Each test calls Open first:
 * it loads both pictures, counts onChange calls and runs one Update so the thumb is placed.
 */
#include "graphics/objects/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/graphics/objects/display_fixture.h"

namespace nax {
namespace {

using test::DisplayFixture;
using test::LabelledAnimation;

// A 200 x 30 track and a 20 x 10 thumb: the usable range is 10..190 along x.
struct ScrollBarTest : ::testing::Test, DisplayFixture {
  ScrollBarTest() {
    files["track.b"] = LabelledAnimation({"idle"}, 200, 30);
    files["thumb.b"] = LabelledAnimation({"idle"}, 20, 10);
  }
  TImageScrollBar bar{Image()};
  int changes = 0;
  // An orientation of 0 gives the horizontal layout and 1 the vertical one, as the last two tests
  // use.
  void Open(int orientation = 0) {
    ASSERT_TRUE(bar.SetImages("track.b", "thumb.b", orientation));
    bar.onChange = [this] { ++changes; };
    bar.Enable();
    bar.Update(255, 0);
  }
};

TEST_F(ScrollBarTest, ThumbFollowsTheValue) {
  Open();
  // The track is placed at (100, 50) at depth 3. The thumb's left edge is track x + 10 + value ×
  // 180 / 100 − 10, so value 50 gives 100 + 10 + 90 − 10 = 190. The thumb's y centres the 10-pixel
  // thumb in the 30-pixel track: 50 + 10 = 60.
  bar.SetPosition(100, 50, 3);
  struct Row {
    int value;
    int x;
  };
  for (Row row : {Row{0, 100}, Row{50, 190}, Row{100, 280}, Row{150, 280}, Row{-3, 100}}) {
    bar.SetValue(row.value);
    EXPECT_EQ(bar.Thumb().X(), row.x) << row.value;
    EXPECT_EQ(bar.Thumb().Y(), 60) << row.value;
    EXPECT_EQ(bar.Thumb().Z(), 13);
  }
  // The values set are 0, 50, 100, 150 and −3. Value 150 clamps to the maximum 100 and −3 clamps
  // to 0, so only 50, 100 and the return to 0 count as changes.
  EXPECT_EQ(changes, 3);  // 0 at first, and 150 clamps to 100: no change
  // A maximum of 0 is ignored. A maximum below the current value pulls the value down to it.
  bar.SetMax(0);
  EXPECT_EQ(bar.Max(), 100);
  bar.SetValue(80);
  bar.SetMax(40);
  EXPECT_EQ(bar.Value(), 40);
}

TEST_F(ScrollBarTest, MouseSetsTheValueOnlyOnTheTrack) {
  Open();
  bar.SetMax(5);
  EXPECT_TRUE(bar.Click(255, 100, 5));  // 90 of 180: 2.5 rounds to even
  EXPECT_EQ(bar.Value(), 2);
  // A change starts ChangeCountdown at 4, and the Update below lowers it to 3.
  EXPECT_EQ(bar.ChangeCountdown(), 4);
  EXPECT_FALSE(bar.Click(255, 250, 5));  // outside the track
  EXPECT_FALSE(bar.Click(0, 190, 5));    // the mask does not match
  EXPECT_EQ(bar.Value(), 2);
  bar.MouseMove(255, 0, 190, 5);  // no left button: no drag
  EXPECT_EQ(bar.Value(), 2);
  // With button state 8, unlike 0, the move drags. x 190 is the end of the usable range and gives
  // the maximum 5.
  bar.MouseMove(255, 8, 190, 5);
  EXPECT_EQ(bar.Value(), 5);
  bar.MouseMove(255, 8, 1, 5);  // before the range clamps to 0
  EXPECT_EQ(bar.Value(), 0);
  // There were three changes: the click to 2, the drag to 5 and the drag to 0.
  EXPECT_EQ(changes, 3);
  bar.Update(255, 10);
  EXPECT_EQ(bar.ChangeCountdown(), 3);
}

// With the axes swapped, the thumb is centred across (30 − 10) / 2 = 10. Along y it sits at 10 +
// 90 − 10 = 90 for value 50, and a click at y 190 reaches the maximum.
TEST_F(ScrollBarTest, VerticalBarsExchangeTheAxes) {
  files["track.b"] = LabelledAnimation({"idle"}, 30, 200);
  files["thumb.b"] = LabelledAnimation({"idle"}, 10, 20);
  Open(1);
  bar.SetValue(50);
  EXPECT_EQ(bar.Thumb().X(), 10);
  EXPECT_EQ(bar.Thumb().Y(), 90);
  EXPECT_TRUE(bar.Click(255, 5, 190));
  EXPECT_EQ(bar.Value(), 100);
}

TEST_F(ScrollBarTest, StateRoundTripsAndMendsImpossibleRanges) {
  Open();
  bar.SetPosition(7, 8, 9);
  bar.SetMax(40);
  bar.SetValue(30);
  bar.UserStrings()[3] = "bar";
  bar.UserIntegers()[0] = 12;
  MemoryStream stream;
  ASSERT_TRUE(bar.SaveState(stream));
  // The saved size is the bar's own block plus two TImageLib blocks, each with 32 more bytes.
  ASSERT_EQ(stream.Size(), TImageScrollBar::kBlockBytes + 2 * (TImageLib::kBlockBytes + 32));
  TImageScrollBar copy(Image());
  stream.Seek(0);
  ASSERT_TRUE(copy.LoadState(stream));
  EXPECT_EQ(copy.Value(), 30);
  EXPECT_EQ(copy.Max(), 40);
  EXPECT_EQ(copy.UserStrings()[3], "bar");
  EXPECT_EQ(copy.UserIntegers()[0], 12);
  EXPECT_EQ(copy.Track().MainName(), "track.b");
  EXPECT_TRUE(copy.Thumb().Visible());
  copy.SetValue(40);
  // The copy keeps position 7 and maximum 40, so value 40 places the thumb at the range end: 7 +
  // 10 + 180 − 10.
  EXPECT_EQ(copy.Thumb().X(), 7 + 10 + 180 - 10);

  std::vector<uint8_t> bytes = stream.Bytes();
  const int32_t end = -5, maximum = 0;
  std::memcpy(bytes.data() + 32, &end, 4);       // end below start
  std::memcpy(bytes.data() + 300, &maximum, 4);  // maximum 0
  MemoryStream crafted(bytes);
  // The damaged block still loads. The end is repaired to start + 1, the maximum 0 becomes 1, and
  // the value is clamped to 1.
  ASSERT_TRUE(copy.LoadState(crafted));
  EXPECT_EQ(copy.Max(), 1);
  EXPECT_EQ(copy.Value(), 1);
  // Going to 0 and back to 1 places the thumb at the end of the one-pixel range.
  copy.SetValue(0);
  copy.SetValue(1);
  EXPECT_EQ(copy.Thumb().X(), 7 + 10 + 1 - 10);  // end = start + 1
}

}  // namespace
}  // namespace nax
