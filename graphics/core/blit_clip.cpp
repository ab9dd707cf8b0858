/*
 * Clips rectangle copies so that they stay inside both images. Rectangles are first normalised,
 * then ClipAxis trims each axis against the source and then the destination, moving the opposite
 * side by the same amount. ClipRect clips a rectangle of one image against itself, and WalkRows
 * turns a clip band into a range of rows and a step.
 */
#include "graphics/core/blit_clip.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace nax {

Rect Normalised(const Rect& rect) {
  Rect result = rect;
  if (result.left > result.right) std::swap(result.left, result.right);
  if (result.top > result.bottom) std::swap(result.top, result.bottom);
  return result;
}

namespace {

// One axis: source span [s0, s1) placed at d; clipped to [0, sourceSize) and
// [0, destSize). 64-bit so that extreme coordinates cannot overflow.
bool ClipAxis(int64_t& s0, int64_t& s1, int64_t& d, int64_t sourceSize, int64_t destSize) {
  // Source −3..10 placed at 5, with source size 8 and destination size 20, becomes 0..8 placed at
  // 8.
  if (s0 < 0) {
    d -= s0;
    s0 = 0;
  }
  s1 = std::min(s1, sourceSize);
  if (d < 0) {
    s0 -= d;
    d = 0;
  }
  s1 = std::min(s1, s0 + (destSize - d));
  return s1 > s0;
}

}  // namespace

std::optional<Blit> ClipBlit(int dx, int dy, const Rect& source, int sourceWidth, int sourceHeight,
                             int destWidth, int destHeight) {
  Rect s = Normalised(source);
  int64_t x0 = s.left, x1 = s.right, y0 = s.top, y1 = s.bottom, px = dx, py = dy;
  if (!ClipAxis(x0, x1, px, sourceWidth, destWidth)) return std::nullopt;
  if (!ClipAxis(y0, y1, py, sourceHeight, destHeight)) return std::nullopt;
  Blit blit{int(px), int(py), int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  // At least one pixel pair is needed.
  if (blit.width < 2 || blit.height < 1) return std::nullopt;
  return blit;
}

std::optional<Blit> ClipRect(const Rect& rect, int width, int height) {
  Rect r = Normalised(rect);
  return ClipBlit(r.left, r.top, r, width, height, width, height);
}

RowWalk WalkRows(int dy, int height, ClipBand band) {
  RowWalk walk;
  // The band is made relative to the blit and clamped to 0..height.
  walk.first = int(std::clamp<int64_t>(int64_t(band.top) - dy, 0, height));
  walk.end = int(std::clamp<int64_t>(int64_t(band.bottom) - dy, 0, height));
  if (band.rows != RowParity::kEvery) {
    walk.step = 2;
    // dy = 3 with parity value 0 moves first from 0 to 1, which is absolute row 4.
    if (((dy + walk.first) & 1) != static_cast<int>(band.rows)) ++walk.first;
  }
  return walk;
}

}  // namespace nax
