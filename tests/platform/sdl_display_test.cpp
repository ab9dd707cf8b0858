// The SDL window on SDL's window-less video driver: what a frame sends to the screen.
#include "platform/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace nax::platform {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Each test opens a fresh 64x48 display. SDL starts once for the whole suite on its dummy video
// driver, which needs the hint set before SDL_Init.
class SdlDisplayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override { ASSERT_TRUE(display.Open(kWidth, kHeight)); }

  void WindowEvent(SDL_WindowEventID event) {
    display.HandleWindowEvent({.type = SDL_WINDOWEVENT,
                               .windowID = SDL_GetWindowID(display.Window()),
                               .event = uint8_t(event)});
  }

  SdlDisplay display{std::nullopt, [](const SDL_Event&) {}};
  // A uniform frame, so presenting it again finds nothing changed.
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF204060);
};

// PresentCount rises only when something is shown, and UploadedRows counts the rows sent. The
// first frame sends all 48 rows and repeats send none; one changed pixel in row 30 then sends only
// that row, giving 49.
TEST_F(SdlDisplayTest, AStillFramePresentsOnceAndAChangePresentsItsRowsOnly) {
  const uint64_t presents = display.PresentCount();  // opening clears the window
  ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents + 1);
  EXPECT_EQ(display.UploadedRows(), uint64_t(kHeight));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents + 1);
  EXPECT_EQ(display.UploadedRows(), uint64_t(kHeight));

  frame[size_t(30 * kWidth + 7)] = 0xFFFFFFFF;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents + 2);
  EXPECT_EQ(display.UploadedRows(), uint64_t(kHeight) + 1);
  EXPECT_EQ(display.LastFrame()[size_t(30 * kWidth + 7)], 0xFFFFFFFF);
}

// Opening clears the window, yet a black first frame is still presented.
TEST_F(SdlDisplayTest, ABlackFirstFrameIsStillShown) {
  const uint64_t presents = display.PresentCount();
  ASSERT_TRUE(display.Present(std::vector<uint32_t>(size_t(kWidth) * kHeight, 0)));
  EXPECT_EQ(display.PresentCount(), presents + 1);
  EXPECT_EQ(display.LastFrame().size(), size_t(kWidth) * kHeight);
}

// Exposure, resize and restore each repaint at once without a new frame. A move does not, and the
// unchanged frame presented after it adds no present.
TEST_F(SdlDisplayTest, WindowEventsThatUncoverTheWindowRepaintIt) {
  ASSERT_TRUE(display.Present(frame));
  uint64_t presents = display.PresentCount();
  for (SDL_WindowEventID event :
       {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED}) {
    WindowEvent(event);
    EXPECT_EQ(display.PresentCount(), ++presents) << int(event);
  }
  WindowEvent(SDL_WINDOWEVENT_MOVED);
  ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents);
}

// Setting an overlay repaints, but setting an identical one again adds nothing.
TEST_F(SdlDisplayTest, TheSameOverlayTwiceRepaintsOnce) {
  const uint64_t presents = display.PresentCount();
  display.SetOverlay({{4, 4, "stop"}});
  display.SetOverlay({{4, 4, "stop"}});
  EXPECT_EQ(display.PresentCount(), presents + 1);
}

// While the device is lost, Present still succeeds but sends and shows nothing. RestoreSurfaces
// then uploads all 48 rows and presents the newest frame, including the pixel changed while lost.
TEST_F(SdlDisplayTest, ALostDeviceShowsNothingUntilRestoredThenGetsTheWholeFrame) {
  ASSERT_TRUE(display.Present(frame));
  display.HandleRenderReset(/*deviceLost=*/true);
  ASSERT_TRUE(display.SurfacesLost());
  const uint64_t presents = display.PresentCount();
  const uint64_t rows = display.UploadedRows();
  frame[5] = 0xFFFFFFFF;
  ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents);
  EXPECT_EQ(display.UploadedRows(), rows);

  ASSERT_TRUE(display.RestoreSurfaces());
  EXPECT_FALSE(display.SurfacesLost());
  EXPECT_EQ(display.PresentCount(), presents + 1);
  EXPECT_EQ(display.UploadedRows(), rows + kHeight);
  EXPECT_EQ(display.LastFrame()[5], 0xFFFFFFFF);
  ASSERT_TRUE(display.Present(frame));  // already up: nothing more to send
  EXPECT_EQ(display.PresentCount(), presents + 1);
}

// A new bar colour is not shown by itself. The next Present repaints even though the frame is
// unchanged, and the one after it does not.
TEST_F(SdlDisplayTest, ANewBarColourRepaintsWithTheNextFrameOnly) {
  ASSERT_TRUE(display.Present(frame));
  const uint64_t presents = display.PresentCount();
  display.SetBarColour(0x123456);
  ASSERT_TRUE(display.Present(frame));
  ASSERT_TRUE(display.Present(frame));
  EXPECT_EQ(display.PresentCount(), presents + 1);
}

// Leaving full screen must bring back the windowed size and keep the last frame.
TEST_F(SdlDisplayTest, FullScreenAndBackKeepsTheFrameAndTheWindowSize) {
  ASSERT_TRUE(display.Present(frame));
  int width = 0, height = 0;
  SDL_GetWindowSize(display.Window(), &width, &height);
  ASSERT_TRUE(display.SetFullScreen(true));
  EXPECT_TRUE(display.IsFullScreen());
  ASSERT_TRUE(display.SetFullScreen(false));
  EXPECT_FALSE(display.IsFullScreen());
  int restoredWidth = 0, restoredHeight = 0;
  SDL_GetWindowSize(display.Window(), &restoredWidth, &restoredHeight);
  EXPECT_EQ((std::array{restoredWidth, restoredHeight}), (std::array{width, height}));
  EXPECT_TRUE(std::ranges::equal(display.LastFrame(), frame));
}

}  // namespace
}  // namespace nax::platform
