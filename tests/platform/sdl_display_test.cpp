// The SDL window on SDL's window-less video driver: what a frame sends to the screen.
#include "platform/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace nax::platform {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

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
  std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0xFF204060);
};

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

TEST_F(SdlDisplayTest, ABlackFirstFrameIsStillShown) {
  const uint64_t presents = display.PresentCount();
  ASSERT_TRUE(display.Present(std::vector<uint32_t>(size_t(kWidth) * kHeight, 0)));
  EXPECT_EQ(display.PresentCount(), presents + 1);
  EXPECT_EQ(display.LastFrame().size(), size_t(kWidth) * kHeight);
}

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

TEST_F(SdlDisplayTest, TheSameOverlayTwiceRepaintsOnce) {
  const uint64_t presents = display.PresentCount();
  display.SetOverlay({{4, 4, "stop"}});
  display.SetOverlay({{4, 4, "stop"}});
  EXPECT_EQ(display.PresentCount(), presents + 1);
}

}  // namespace
}  // namespace nax::platform
