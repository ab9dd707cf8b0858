/*
 * Fits the game frame into the window at the largest scale that keeps its aspect ratio, centred.
 * Both mappings go through pixel centres with floor division, so points left of or above the box
 * map to negative pixels.
 */
#include "platform/letterbox.h"

#include <cstdint>

namespace nax::platform {
namespace {

int64_t FloorDivide(int64_t a, int64_t b) {
  int64_t quotient = a / b;
  // C++ division truncates toward zero; subtracting one when the signs differ and there is a
  // remainder gives the floor, e.g. -3 / 2 gives -2.
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

}  // namespace

Letterbox FitLetterbox(int gameWidth, int gameHeight, int windowWidth, int windowHeight) {
  Letterbox box{0, 0, windowWidth, windowHeight, gameWidth, gameHeight};
  if (gameWidth <= 0 || gameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
  int64_t widthLimited = int64_t(windowWidth) * gameHeight;
  int64_t heightLimited = int64_t(windowHeight) * gameWidth;
  // The cross-products pick the limiting side without dividing. For 640x480 in 1920x1080: 921600 >
  // 691200, so width = (691200 + 240) / 480 = 1440 and x = 240.
  if (widthLimited <= heightLimited) {
    box.height = int((widthLimited + gameWidth / 2) / gameWidth);
    box.y = (windowHeight - box.height) / 2;
  } else {
    box.width = int((heightLimited + gameHeight / 2) / gameHeight);
    box.x = (windowWidth - box.width) / 2;
  }
  return box;
}

MousePoint Letterbox::WindowToGame(MousePoint window) const {
  if (width <= 0 || height <= 0) return window;
  return {int(FloorDivide((2 * int64_t(window.x - x) + 1) * gameWidth, 2 * int64_t(width))),
          int(FloorDivide((2 * int64_t(window.y - y) + 1) * gameHeight, 2 * int64_t(height)))};
}

MousePoint Letterbox::GameToWindow(MousePoint game) const {
  if (gameWidth <= 0 || gameHeight <= 0) return game;
  return {x + int(FloorDivide((2 * int64_t(game.x) + 1) * width, 2 * int64_t(gameWidth))),
          y + int(FloorDivide((2 * int64_t(game.y) + 1) * height, 2 * int64_t(gameHeight)))};
}

}  // namespace nax::platform
