// Clipping shared by the rectangle operations: source rectangles to the source image,
// positions to the destination (shifting the other side alike), and the walk over the
// destination rows that the clip band and half-frame drawing allow.
#pragma once

#include <optional>

#include "graphics/core/argb_image.h"

namespace nax {

// A clipped copy: `width` × `height` pixels from (sx, sy) to (dx, dy).
struct Blit {
  int dx = 0;
  int dy = 0;
  int sx = 0;
  int sy = 0;
  int width = 0;
  int height = 0;
};

// An image argument an operation can work with: present and not empty.
inline bool Usable(const TARGB8888* image) { return image != nullptr && !image->Empty(); }

Rect Normalised(const Rect& rect);

// Nothing when the result is narrower than one pair or has no row.
std::optional<Blit> ClipBlit(int dx, int dy, const Rect& source, int sourceWidth, int sourceHeight,
                             int destWidth, int destHeight);
// A rectangle of one image clipped to it, as a blit onto itself.
std::optional<Blit> ClipRect(const Rect& rect, int width, int height);

// Rows first, first + step, ... below end, relative to the blit's top row.
struct RowWalk {
  int first = 0;
  int end = 0;
  int step = 1;
};

// The rows dy + j that lie in the band and, with half-frame drawing, have its parity.
RowWalk WalkRows(int dy, int height, ClipBand band);

}  // namespace nax
