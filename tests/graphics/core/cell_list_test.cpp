/*
 * Tests TARGB8888CellDraw, which collects a frame's cells (fills, images, rotated images, an
 * afterimage), renders them over a background colour into its screen in four horizontal bands, and
 * redraws a band only while something in it changed in recent frames. The fixture gives a 64 × 240
 * screen; Frame runs the callback that adds cells, then Render, and reports BandsDrawn. The tests
 * cover depth order and limits, occlusion by opaque full-screen pictures, the cell caps, the band
 * buffer and afterimage, and output through Present to a headless display and through SaveScreen
 * to a memory stream.
 */
#include "graphics/core/cell_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/memory_stream.h"
#include "image_test_support.h"
#include "platform/headless/display.h"

namespace nax {
namespace {

using platform::RowSpan;
using testing::MakeImage;

constexpr int kWidth = 64;
// 240 rows in four bands make each band 60 rows high, which the band counts and row spans below
// depend on.
constexpr int kHeight = 240;  // four bands
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr int kNoLimit = TARGB8888CellDraw::kNoLayerLimit;

class CellListTest : public ::testing::Test {
 protected:
  void SetUp() override { cells.SetScreenSize(kWidth, kHeight); }

  // Adds a frame's cells, renders it on black and tells how many bands it drew.
  int Frame(
      const std::function<void()>& add = [] {}, int limit = kNoLimit) {
    // The callback runs before Render because cells are added anew for each frame, as every test
    // does.
    add();
    cells.Render(kBlack, RowParity::kEvery, limit);
    return cells.BandsDrawn();
  }
  // Renders until nothing is left to repeat.
  void Settle(const std::function<void()>& add) {
    // A change is redrawn on several consecutive frames (three in the first test), and the extra
    // frame leaves nothing pending.
    for (int i = 0; i < TARGB8888CellDraw::kRepeatFrames + 1; ++i) Frame(add);
  }
  void Square(int x, int y, uint32_t colour, int depth = 0, int size = 4) {
    // The fill covers x to x + size and y to y + size with the far edges left out, as (2, 100)
    // showing the background later confirms.
    cells.AddFill(x, y, 1, colour, 0, depth, x + size, y + size);
  }
  uint32_t At(int x, int y) const { return cells.Screen().Pixel(x, y); }

  TARGB8888CellDraw cells;
};

// A frame hook that counts how often the cell list asked the image for its frame.
int* CountRefreshes(TARGB8888& image) {
  // The counter is owned by the hook through the shared pointer, so the returned pointer stays
  // valid while the image keeps that hook.
  auto count = std::make_shared<int>(0);
  image.SetFrameRefreshHook([count](int) { ++*count; });
  return count.get();
}

TEST_F(CellListTest, DrawsAChangeOnThreeFramesThenNothing) {
  auto still = [&] { Square(10, 10, kWhite); };
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(Frame(still));
  // The first frame redraws all four bands, since the whole screen is new; the next two repeat
  // that, and then nothing changes.
  EXPECT_EQ(drawn, (std::vector<int>{4, 4, 4, 0, 0}));
  EXPECT_EQ(At(10, 10), kWhite);
  EXPECT_EQ(At(20, 10), kBlack);
}

TEST_F(CellListTest, AMovedSpriteRedrawsOnlyTheBandsItTouches) {
  auto sprite = MakeImage(8, 8, kRed);
  auto at = [&](int x, int y) {
    return [&, x, y] { cells.AddImage(x, y, {}, sprite.get(), 0, 5, {0, 0, 8, 8}); };
  };
  Settle(at(10, 190));
  // Rows 190..197 lie in band 3 only, so moving the sprite redraws one band on three frames.
  EXPECT_EQ(Frame(at(12, 190)), 1);
  EXPECT_EQ(Frame(at(12, 190)), 1);
  EXPECT_EQ(Frame(at(12, 190)), 1);
  EXPECT_EQ(Frame(at(12, 190)), 0);
  EXPECT_EQ(At(12, 190), kRed);
  EXPECT_EQ(At(10, 190), kBlack);
  // Rows 116..124 straddle bands 1 and 2; a sprite ending on a band edge stays in its band.
  EXPECT_EQ(Frame(at(12, 116)), 3);
  Settle(at(12, 52));
  // One band, because both the old and the new position lie within rows 52..59.
  EXPECT_EQ(Frame(at(14, 52)), 1);
}

TEST_F(CellListTest, AnOpaqueFullScreenPictureHidesWhatLiesBelow) {
  auto below = MakeImage(4, 4, kGreen), above = MakeImage(4, 4, kGreen);
  auto screen = MakeImage(kWidth, kHeight, kRed);
  auto holed = MakeImage(kWidth, kHeight, kRed);
  // Clearing one pixel's alpha and recomputing the flag makes a full-screen picture with
  // transparency.
  holed->Pixels()[0] = 0;
  holed->UpdateTransparency();
  int* belowDraws = CountRefreshes(*below);
  int* aboveDraws = CountRefreshes(*above);
  cells.AddImage(0, 0, {}, below.get(), 0, 50, {0, 0, 4, 4});
  cells.AddImage(0, 0, {}, screen.get(), 0, 100, {0, 0, kWidth, kHeight});
  cells.AddImage(0, 0, {}, above.get(), 0, 150, {0, 0, 4, 4});
  Frame();
  EXPECT_EQ(*belowDraws, 1);  // looked at when dealt, never drawn
  // The image above the screen is asked twice: once when dealt and once when drawn.
  EXPECT_EQ(*aboveDraws, 2);
  EXPECT_EQ(At(0, 0), kGreen);
  EXPECT_EQ(At(8, 100), kRed);

  cells.AddImage(0, 0, {}, below.get(), 0, 50, {0, 0, 4, 4});
  cells.AddImage(0, 0, {}, holed.get(), 0, 100, {0, 0, kWidth, kHeight});
  Frame();
  EXPECT_EQ(*belowDraws, 3);  // a picture with transparency hides nothing
}

TEST_F(CellListTest, CellsBeyondTheFrameAndBandLimitsAreDropped) {
  // 1023 cells off the screen, then the 1024th and 1025th on it.
  for (int i = 0; i < TARGB8888CellDraw::kMaxCells - 1; ++i) Square(-100, 0, kWhite);
  Square(0, 100, kWhite, 0, 2);
  Square(2, 100, kWhite, 0, 2);
  // CellCount stays at kMaxCells, because the cell past the cap is not kept.
  EXPECT_EQ(cells.CellCount(), TARGB8888CellDraw::kMaxCells);
  cells.Render(kGreen, RowParity::kEvery, kNoLimit);
  EXPECT_EQ(At(0, 100), kWhite);
  // (2, 100) shows the background, because that second square was the one dropped.
  EXPECT_EQ(At(2, 100), kGreen);
  // A full frame of cells still gets its background over the whole screen.
  EXPECT_EQ(At(40, 200), kGreen);

  // The background and 63 cells fill band 0; the 65th cell is dropped.
  for (int i = 0; i < TARGB8888CellDraw::kMaxBandCells; ++i) {
    // Two-pixel fills, 32 per row over rows 0 and 1; the last, i = 63 at (62, 1), is the one the
    // band cannot take.
    const int x = i % 32 * 2, y = i / 32;
    cells.AddFill(x, y, 1, kRed, 0, 0, x + 2, y + 1);
  }
  cells.Render(kBlack, RowParity::kEvery, kNoLimit);
  EXPECT_EQ(At(60, 1), kRed);
  EXPECT_EQ(At(62, 1), kBlack);
}

TEST_F(CellListTest, DepthsSortWithTheirSignAndStopAtTheLimit) {
  Square(0, 0, kGreen, 5);
  // Depth −100 sorts below depth 5 although this fill is added after the square.
  cells.AddFill(0, 0, 1, kRed, 0, -100, kWidth, kHeight);
  Frame();
  EXPECT_EQ(At(0, 0), kGreen);
  EXPECT_EQ(At(8, 0), kRed);

  struct Case {
    int depth, limit;
    bool drawn;
  };
  // A cell is drawn only when its depth is below the limit: 10 with limit 10 is left out, 10 with
  // 11 and −5 with −4 are drawn, and 65535 and 65536 are drawn when there is no limit.
  for (const Case& c : {Case{10, 10, false}, Case{10, 11, true}, Case{-5, -4, true},
                        Case{65535, kNoLimit, true}, Case{65536, kNoLimit, true}}) {
    cells.ClearAll();
    Frame([&] { Square(0, 0, kWhite, c.depth); }, c.limit);
    EXPECT_EQ(At(0, 0) == kWhite, c.drawn) << "depth " << c.depth << " limit " << c.limit;
  }
}

TEST_F(CellListTest, AChangeOfModeAloneRedraws) {
  auto sprite = MakeImage(4, 4, 0x80FF0000);
  auto with = [&](int mode) {
    return [&, mode] { cells.AddImage(0, 0, {.mode = mode}, sprite.get(), 0, 0, {0, 0, 4, 4}); };
  };
  Settle(with(1));
  EXPECT_EQ(At(0, 0), 0x80FF0000);
  // Only the mode differs, yet the band is redrawn and the half-transparent red comes out
  // differently.
  EXPECT_EQ(Frame(with(2)), 1);
  EXPECT_NE(At(0, 0), 0x80FF0000);
}

TEST_F(CellListTest, ARotatedCellCoversItsTurnedBox) {
  auto bar = MakeImage(40, 4, kWhite);
  auto turned = [&](int cx) {
    return [&, cx] {
      // Angle 1024 with both scales at 4096 stands the 40 × 4 bar upright around (cx, 120).
      cells.AddRotated(cx, 120, {}, bar.get(), 0, 0, 1024, 4096, 4096, {0, 0, 40, 4});
    };
  };
  Settle(turned(30));
  EXPECT_EQ(At(30, 102), kWhite);  // the 40-pixel bar stands upright: rows 100..140
  EXPECT_EQ(At(30, 138), kWhite);
  // The upright bar spans rows 100..140 across the band edge at 120, so moving it redraws two
  // bands.
  EXPECT_EQ(Frame(turned(34)), 2);

  cells.AddRotated(30, 100, {}, bar.get(), 0, 0, 0, 0, 4096, {0, 0, 40, 4});
  cells.AddRotated(30, 100, {}, bar.get(), 0, 0, 0, 4096, 4096, {0, 0, 0, 4});
  // Neither call adds a cell: the first passes zeros where the others pass 1024 and 4096, the
  // second an empty source rectangle.
  EXPECT_EQ(cells.CellCount(), 0);
}

TEST_F(CellListTest, AnAfterimageMixesTheNewBandOverTheOld) {
  Settle([&] { Square(0, 130, kWhite); });
  Frame([&] {
    Square(8, 130, kWhite);
    cells.AddAfterimage();
  });
  // The band (below band 0) went through the band buffer and was mixed with the old screen.
  auto oldScreen = MakeImage(2, 1, kWhite), newBand = MakeImage(2, 1, kBlack);
  // Mixing a black new band into the white old screen with Mix50 gives the colour expected at (0,
  // 130), where the square used to be.
  newBand->Mix50(oldScreen.get(), 0, 0, {0, 0, 2, 1});
  const uint32_t fading = oldScreen->Pixel(0, 0);
  EXPECT_EQ(At(0, 130), fading);
  EXPECT_NE(At(8, 130), kBlack);
  EXPECT_NE(At(8, 130), kWhite);
  // The band keeps mixing for 16 frames, then the new frame stands.
  for (int i = 0; i < TARGB8888CellDraw::kAfterimageFrames + 1; ++i) {
    // Each frame redraws the band, although its cells stay the same.
    EXPECT_EQ(Frame([&] { Square(8, 130, kWhite); }), 1);
  }
  EXPECT_EQ(At(8, 130), kWhite);
  EXPECT_EQ(At(0, 130), kBlack);
}

TEST_F(CellListTest, ThroughTheBandBufferTheFrameIsTheSame) {
  auto sprite = MakeImage(8, 8, 0x80FF8000);
  auto scene = [&](TARGB8888CellDraw& list) {
    list.AddFill(0, 0, 1, kWhite, 0, 0, 200, 200);
    list.AddImage(20, 170, {}, sprite.get(), 0, 1, {0, 0, 8, 8});
    list.Render(kBlack, RowParity::kEvery, kNoLimit);
  };
  scene(cells);
  TARGB8888CellDraw buffered;
  buffered.SetScreenSize(kWidth, kHeight);
  // The same scene is drawn through the band buffer, and the final screen must match pixel for
  // pixel.
  buffered.SetDrawThroughBandBuffer(true);
  scene(buffered);
  EXPECT_EQ(testing::Pixels(buffered.Screen()), testing::Pixels(cells.Screen()));
}

TEST_F(CellListTest, PresentSendsTheBandsDrawnToTheBackSurface) {
  platform::HeadlessDisplay display;
  ASSERT_TRUE(display.Open(kWidth, kHeight));
  auto scene = [&](int y) { return [&, y] { Square(10, y, kWhite); }; };
  Frame(scene(10));
  ASSERT_TRUE(cells.Present(display, false, RowParity::kEvery));
  // The first present sends every row of the screen.
  EXPECT_EQ(display.LastChangedRows(), (std::vector<RowSpan>{{0, kHeight}}));
  Settle(scene(10));
  ASSERT_TRUE(cells.Present(display, false, RowParity::kEvery));
  EXPECT_TRUE(display.LastChangedRows().empty());
  Frame(scene(190));
  ASSERT_TRUE(cells.Present(display, false, RowParity::kEvery));
  // Moving the square from rows 10..13 to 190..193 sends band 0 and band 3 as separate spans.
  EXPECT_EQ(display.LastChangedRows(), (std::vector<RowSpan>{{0, 60}, {180, 240}}));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(display.LastFrame()[size_t(y * kWidth + x)], At(x, y));
  }
}

TEST_F(CellListTest, AnInterlacedPresentWritesRowsOfOneParity) {
  platform::HeadlessDisplay display;
  ASSERT_TRUE(display.Open(kWidth, kHeight));
  cells.Render(kBlack, RowParity::kEvery, kNoLimit);
  cells.Present(display, true, RowParity::kEvery);
  cells.Render(kWhite, RowParity::kEvery, kNoLimit);
  // The interlaced present with kOdd writes only odd rows from the white screen, so the even rows
  // keep the black from the first present.
  cells.Present(display, true, RowParity::kOdd);
  const auto frame = display.LastFrame();
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(frame[size_t(y * kWidth)], y % 2 == 1 ? kWhite : kBlack) << y;
  }
}

TEST_F(CellListTest, SaveScreenWritesTheVisibleScreenOpaque) {
  Frame([&] { Square(kWidth - 4, kHeight - 4, 0x40123456); });
  ASSERT_EQ(At(kWidth - 1, kHeight - 1), 0x40123456);
  MemoryStream out;
  ASSERT_TRUE(cells.SaveScreen(out));
  out.Seek(0);
  TARGB8888 saved;
  ASSERT_TRUE(saved.LoadFromStream(out, "screen.bmp").Loaded());
  EXPECT_EQ(saved.Width(), kWidth);
  EXPECT_EQ(saved.Height(), kHeight);
  // The screen keeps the square's alpha 0x40, while the saved picture has the same colour at alpha
  // 0xFF.
  EXPECT_EQ(saved.Pixel(kWidth - 1, kHeight - 1), 0xFF123456);
}

}  // namespace
}  // namespace nax
