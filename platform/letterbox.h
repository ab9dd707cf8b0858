// Where the game frame sits in a window of another size: as large as fits with its aspect
// ratio kept, centred. Also maps pointer positions between window and game pixels.
#pragma once

#include "platform/input.h"

namespace nax::platform {

struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int gameWidth = 0;
  int gameHeight = 0;

  // Game-frame pixel under the centre of a window pixel (may lie outside the frame).
  MousePoint WindowToGame(MousePoint window) const;
  // Window point at the centre of a game-frame pixel.
  MousePoint GameToWindow(MousePoint game) const;
};

Letterbox FitLetterbox(int gameWidth, int gameHeight, int windowWidth, int windowHeight);

}  // namespace nax::platform
