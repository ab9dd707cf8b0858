/*
 * Tests the selectable bands drawn on a message page. The fixture loads a 100 × 60 picture,
 * narrows the hit rectangle to 90 × 60 and adds three bands that start at rows 0, 20 and 40; the
 * middle band has colour 0. At draws the page and returns one composed pixel, so the tests can
 * check which band's colour fills which rows. Click toggles the band under the last MouseMove, and
 * the tests also check the band limit and ClearBands.
 */
#include "graphics/objects/message_select.h"

#include <gtest/gtest.h>

#include "tests/graphics/objects/display_fixture.h"
#include "tests/graphics/objects/message_fixture.h"

namespace nax {
namespace {

struct MessageSelectTest : ::testing::Test, test::DisplayFixture, test::MessageWorld {
  TMessageSelect page{Image(), Message()};
  MessageSelectTest() {
    files["page.b"] = test::LabelledAnimation({"*OffMouse"}, 100, 60);
    EXPECT_TRUE(page.SetImage("page.b"));
    page.SetHitRect(0, 0, 90, 60);
    // The bands are emptied first, so the three added below are the only bands and have indices 0
    // to 2.
    page.ClearBands();
    for (const auto& [top, colour] : {std::pair{0, 0xFFFF0000u}, {20, 0u}, {40, 0xFF00FF00u}}) {
      EXPECT_TRUE(page.AddBand({top, colour, false, "line", top}));
    }
    page.SetHoverColour(0xFF0000FF);
    page.Update(255, 0);
  }
  uint32_t At(int x, int y) {
    // Each call draws the page into a fresh cell list at full alpha and returns the single
    // composed pixel at (x, y).
    return Pixel(x, y, [&](TARGB8888CellDraw& cells) { page.Draw(cells, 255, 0, 0); });
  }
};

TEST_F(MessageSelectTest, FillsEachBandToTheRowAboveTheNextAndTheHoveredOne) {
  page.MouseMove(255, 200, 200);  // off the page: no hover
  struct Row {
    int x, y;
    uint32_t colour;
  } rows[] = {
      {0, 0, 0xFFFF0000},  {89, 18, 0xFFFF0000}, {90, 5, 0xFF101010},  // the hit width only
      {5, 19, 0xFF101010}, {5, 30, 0xFF101010},                        // the gap; no colour
      {5, 40, 0xFF00FF00}, {5, 59, 0xFF00FF00},                        // the last to the bottom
  };
  // Each band fills from its top down to the row above the next band's top, and the last band
  // reaches row 59. Columns past the hit width, and the band with colour 0, read back as
  // 0xFF101010.
  for (const Row& row : rows) EXPECT_EQ(At(row.x, row.y), row.colour) << row.x << "," << row.y;
  page.MouseMove(255, 10, 25);
  // The pointer at row 25 lies in the band that starts at 20. That band has no colour of its own,
  // but the hover colour still fills it, and the unhovered first band keeps its red.
  EXPECT_EQ(At(5, 30), 0xFF0000FFu);
  EXPECT_EQ(At(5, 5), 0xFFFF0000u);
}

TEST_F(MessageSelectTest, ClickTogglesTheBandUnderTheMouse) {
  page.MouseMove(255, 10, 45);
  EXPECT_EQ(page.Click(0), -1);  // the mask does not match
  EXPECT_EQ(page.Click(255), 2);
  EXPECT_TRUE(page.Band(2).selected);
  EXPECT_EQ(page.Click(255), 2);
  EXPECT_FALSE(page.Band(2).selected);
  page.MouseMove(255, 95, 45);  // beside the hit rectangle, still on the picture
  EXPECT_EQ(page.Click(255), 2);
  page.MouseMove(255, 150, 45);
  EXPECT_EQ(page.Click(255), -1);

  // This fills the list up to kMaxBands, so the next AddBand must return false.
  for (int i = page.BandCount(); i < TMessageSelect::kMaxBands; ++i) {
    EXPECT_TRUE(page.AddBand({100 + i, 0, false, "", i}));
  }
  EXPECT_FALSE(page.AddBand({}));
  page.ClearBands();
  EXPECT_EQ(page.BandCount(), 0);
  // Clearing the bands leaves the page visible.
  EXPECT_TRUE(page.Visible());
}

}  // namespace
}  // namespace nax
