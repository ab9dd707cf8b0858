/*
 * Checks FitLetterbox, which scales the game picture to the largest size the window holds at the
 * game's aspect ratio and centres it, and checks the Letterbox conversions between window and game
 * coordinates.
 */
#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace nax::platform {
namespace {

// Worked case: 1921x1080 is bound by its height, so the width is 1080*4/3 = 1440 and the left bar
// is (1921-1440)/2 = 240.5, rounded down to 240.
TEST(LetterboxTest, FitsKeepingTheAspectRatioCentred) {
  struct Case {
    int windowWidth, windowHeight;
    int x, y, width, height;
  };
  const Case cases[] = {
      {640, 480, 0, 0, 640, 480},    // exact
      {1280, 960, 0, 0, 1280, 960},  // twice
      {800, 480, 80, 0, 640, 480},   // bars left and right
      {640, 600, 0, 60, 640, 480},   // bars above and below
      {1921, 1080, 240, 0, 1440, 1080},
      {1080, 1920, 0, 555, 1080, 810},  // a portrait desktop in full screen
  };
  for (const Case& c : cases) {
    Letterbox box = FitLetterbox(640, 480, c.windowWidth, c.windowHeight);
    EXPECT_EQ((std::array{box.x, box.y, box.width, box.height}),
              (std::array{c.x, c.y, c.width, c.height}))
        << c.windowWidth << "x" << c.windowHeight;
  }
}

// At scale 2 each game pixel covers two window pixels, so (81,1) still maps to (0,0). Positions
// left of the picture round down to negative game coordinates, positions past it are not clamped,
// and the round trip must be exact even at odd scales.
TEST(LetterboxTest, MapsPointerPositionsToGamePixelsAndBack) {
  Letterbox box = FitLetterbox(320, 240, 800, 480);  // x2, 80 px bars
  EXPECT_EQ(box.WindowToGame({80, 0}), (MousePoint{0, 0}));
  EXPECT_EQ(box.WindowToGame({81, 1}), (MousePoint{0, 0}));
  EXPECT_EQ(box.WindowToGame({719, 479}), (MousePoint{319, 239}));
  EXPECT_EQ(box.WindowToGame({79, 0}), (MousePoint{-1, 0}));  // over the bar
  EXPECT_EQ(box.WindowToGame({720, 480}), (MousePoint{320, 240}));
  for (Letterbox odd : {box, FitLetterbox(320, 240, 333, 777), FitLetterbox(640, 480, 1023, 555)}) {
    for (MousePoint game : {MousePoint{0, 0}, MousePoint{17, 33},
                            MousePoint{odd.gameWidth - 1, odd.gameHeight - 1}}) {
      EXPECT_EQ(odd.WindowToGame(odd.GameToWindow(game)), game);
    }
  }
}

}  // namespace
}  // namespace nax::platform
