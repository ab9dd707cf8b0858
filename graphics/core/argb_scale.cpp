// The scaling and filtering operations of TARGB8888 that work pixel by pixel rather than
// in pairs: bilinear resampling, box-average reduction, box blur and mirroring.
#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/core/argb_image.h"
#include "graphics/core/blit_clip.h"
#include "graphics/core/rounding.h"

namespace nax {
namespace {

// Radii beyond this give the same result as the limit (far wider than any image), and
// keep the sums of a blur window within 64 bits.
constexpr int64_t kMaxBlurRadius = int64_t(1) << 24;

// (a·(127 − t) + b·t) >> 7 for every channel, two channels per multiplication.
uint32_t Lerp127(uint32_t a, uint32_t b, uint32_t t) {
  // Red and blue share one multiplication in separate 16-bit lanes; a lane sum is at most 255 ×
  // 127 = 32385, so no lane carries into the next.
  const uint32_t redBlue = (((a & 0xFF00FF) * (127 - t) + (b & 0xFF00FF) * t) >> 7) & 0xFF00FF;
  const uint32_t alphaGreen =
      ((((a >> 8) & 0xFF00FF) * (127 - t) + ((b >> 8) & 0xFF00FF) * t) >> 7) & 0xFF00FF;
  return redBlue | alphaGreen << 8;
}

// A rectangle normalised and cut to 0..width × 0..height.
Rect Intersected(const Rect& rect, int width, int height) {
  Rect r = Normalised(rect);
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
          std::min(r.bottom, height)};
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Bilinear resampling: each destination pixel inside both destRect and dest maps back to a source
// position in 1/1024 pixel, and the top 7 fraction bits weight it against its right and lower
// neighbours.
void TARGB8888::Resample(TARGB8888* dest, const Rect& destRect, const Rect& source) const {
  if (!Usable(this) || !Usable(dest)) return;
  const Rect d = Normalised(destRect), s = Intersected(source, Width(), Height());
  const Rect visible = Intersected(d, dest->Width(), dest->Height());
  if (IsEmpty(d) || IsEmpty(s) || IsEmpty(visible)) return;
  // Clears dest first when the visible part stops more than a pixel or two short of this image's
  // own width and height. For ZoomInPlace, whose copy is as large as the target, a zoom-out thus
  // leaves a zero border.
  if (visible.left > 1 || visible.top > 1 || visible.right < Width() - 2 ||
      visible.bottom < Height() - 2) {
    dest->FillRect({0, 0, Width(), Height()}, 0);
  }
  // Source pixels per destination pixel in 22.10 fixed point: 100 source columns drawn 50 wide
  // give 102400 / 50 = 2048, two pixels a step.
  const int64_t stepX = (int64_t(s.right - s.left) << 10) / (int64_t(d.right) - d.left);
  const int64_t stepY = (int64_t(s.bottom - s.top) << 10) / (int64_t(d.bottom) - d.top);
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int64_t sy = (int64_t(s.top) << 10) + (y - int64_t(d.top)) * stepY;
    // The rounded-down step keeps row below s.bottom; the neighbour is clamped so the last row
    // blends with itself.
    const int row = int(sy >> 10), nextRow = std::min(row + 1, s.bottom - 1);
    // Halfway between rows, fraction 512, gives weight 64.
    const uint32_t weightY = uint32_t(sy >> 3) & 127;
    const uint32_t* upper = Row(row);
    const uint32_t* lower = Row(nextRow);
    uint32_t* out = dest->Row(y);
    for (int x = visible.left; x < visible.right; ++x) {
      const int64_t sx = (int64_t(s.left) << 10) + (x - int64_t(d.left)) * stepX;
      const int column = int(sx >> 10), nextColumn = std::min(column + 1, s.right - 1);
      const uint32_t weightX = uint32_t(sx >> 3) & 127;
      out[x] = Lerp127(Lerp127(upper[column], upper[nextColumn], weightX),
                       Lerp127(lower[column], lower[nextColumn], weightX), weightY);
    }
  }
}

// Resamples a copy back into the image, scaled by kx and ky about (cx, cy): a 200 × 100 image with
// k = 0.5 and centre (100, 50) lands on 50..150 × 25..75.
void TARGB8888::ZoomInPlace(int cx, int cy, double kx, double ky) {
  if (Empty()) return;
  TARGB8888 copy;
  copy.Assign(this);
  const double halfWidth = Width() / 2.0, halfHeight = Height() / 2.0;
  auto edge = [](int centre, double offset) {
    return int(std::clamp<int64_t>(int64_t(centre) + RoundToInt(offset), INT_MIN, INT_MAX));
  };
  const Rect destRect{edge(cx, -halfWidth * kx), edge(cy, -halfHeight * ky),
                      edge(cx, halfWidth * kx), edge(cy, halfHeight * ky)};
  copy.Resample(this, destRect, {0, 0, Width(), Height()});
}

void TARGB8888::ShrinkAverage(TARGB8888* dest, const Rect& destRect, const Rect& source) const {
  if (!Usable(this) || !Usable(dest)) return;
  const Rect d = Normalised(destRect), s = Intersected(source, Width(), Height());
  if (IsEmpty(d) || IsEmpty(s)) return;
  const int64_t destWidth = int64_t(d.right) - d.left, destHeight = int64_t(d.bottom) - d.top;
  const int64_t blockWidth = (s.right - s.left) / destWidth;
  const int64_t blockHeight = (s.bottom - s.top) / destHeight;
  // Block sizes are the size ratio rounded down, so a destination larger than the source on either
  // axis gives 0 and nothing is drawn.
  if (blockWidth < 1 || blockHeight < 1) return;
  const int64_t stepX = (int64_t(s.right - s.left) << 10) / destWidth;
  const int64_t stepY = (int64_t(s.bottom - s.top) << 10) / destHeight;
  // A multiply in 1/4096 replaces division by the block area: 2 × 2 blocks give 1024, and four
  // 200s sum to 800 → 200. For 3 × 3 the scale 455 is rounded down, so nine 255s give 254.
  const int64_t scale = 4096 / (blockWidth * blockHeight);
  const Rect visible = Intersected(d, dest->Width(), dest->Height());
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int64_t top = s.top + (((y - int64_t(d.top)) * stepY) >> 10);
    for (int x = visible.left; x < visible.right; ++x) {
      const int64_t left = s.left + (((x - int64_t(d.left)) * stepX) >> 10);
      int64_t sums[4] = {};
      for (int64_t by = top; by < top + blockHeight; ++by) {
        const uint32_t* row = Row(int(by));
        for (int64_t bx = left; bx < left + blockWidth; ++bx) {
          for (int lane = 0; lane < 4; ++lane) sums[lane] += (row[bx] >> (8 * lane)) & 0xFF;
        }
      }
      uint32_t pixel = 0;
      for (int lane = 0; lane < 4; ++lane)
        pixel |= uint32_t((sums[lane] * scale) >> 12) << (8 * lane);
      dest->Row(y)[x] = pixel;
    }
  }
}

namespace {

// Four channel sums of a window.
struct ChannelSums {
  int64_t lane[4] = {};

  void Add(uint32_t pixel, int64_t times) {
    for (int i = 0; i < 4; ++i) lane[i] += times * ((pixel >> (8 * i)) & 0xFF);
  }
  void Add(const ChannelSums& other, int64_t times) {
    for (int i = 0; i < 4; ++i) lane[i] += times * other.lane[i];
  }
};

// Sum over positions centre−radius..centre+radius of value(clamped position), for the
// first centre (0): the positions before 0 repeat the first value, the positions past
// the end repeat the last.
template <typename Sums, typename Value>
Sums FirstWindow(int64_t radius, int size, Value value) {
  Sums sums;
  sums.Add(value(0), radius);
  for (int64_t i = 0; i <= std::min<int64_t>(radius, size - 1); ++i) sums.Add(value(int(i)), 1);
  // Past the end the last value repeats; radius 3 over size 2 gives 4·v0 + 3·v1, still 2·3 + 1
  // terms.
  if (radius > size - 1) sums.Add(value(size - 1), radius - (size - 1));
  return sums;
}

int ClampIndex(int64_t i, int size) { return int(std::clamp<int64_t>(i, 0, size - 1)); }

// One box-filter pass with edge clamping from `in` to `out` (both width × height).
void BoxPass(const uint32_t* in, uint32_t* out, int width, int height, int64_t rx, int64_t ry,
             std::vector<ChannelSums>& columns) {
  const int64_t area = (2 * rx + 1) * (2 * ry + 1);
  auto pixelAt = [&](int x, int y) { return in[size_t(y) * size_t(width) + size_t(x)]; };
  for (int x = 0; x < width; ++x) {
    // columns[x] holds column x's vertical window, centred on row 0 here and moved down after each
    // row.
    columns[x] = FirstWindow<ChannelSums>(ry, height, [&](int y) { return pixelAt(x, y); });
  }
  for (int y = 0; y < height; ++y) {
    ChannelSums window = FirstWindow<ChannelSums>(
        rx, width, [&](int x) -> const ChannelSums& { return columns[x]; });
    uint32_t* row = out + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      for (int lane = 0; lane < 4; ++lane)
        pixel |= uint32_t(window.lane[lane] / area) << (8 * lane);
      row[x] = pixel;
      // Slides right by one: column x + rx + 1 enters and x − rx leaves. Past an edge the clamped
      // index repeats the edge column, matching FirstWindow's count.
      window.Add(columns[ClampIndex(x + rx + 1, width)], 1);
      window.Add(columns[ClampIndex(x - rx, width)], -1);
    }
    // Only after row y is written do the column windows move down to centre y + 1.
    for (int x = 0; x < width; ++x) {
      columns[x].Add(pixelAt(x, ClampIndex(y + ry + 1, height)), 1);
      columns[x].Add(pixelAt(x, ClampIndex(y - ry, height)), -1);
    }
  }
}

}  // namespace

void TARGB8888::Blur(int w, int h) {
  int64_t rx = w / 2, ry = h / 2;
  // Nothing is done only when both radii are zero; otherwise each is raised to at least 1, so
  // Blur(1, 5) uses radii 1 and 2.
  if (Empty() || (rx <= 0 && ry <= 0)) return;
  rx = std::clamp<int64_t>(rx, 1, kMaxBlurRadius);
  ry = std::clamp<int64_t>(ry, 1, kMaxBlurRadius);
  std::vector<uint32_t> temporary(size_t(Width()) * size_t(Height()));
  std::vector<ChannelSums> columns(static_cast<size_t>(Width()));
  // Two box passes, into a temporary and back, weight the neighbourhood like a tent; the column
  // buffer is refilled at the start of each pass.
  BoxPass(Pixels(), temporary.data(), Width(), Height(), rx, ry, columns);
  BoxPass(temporary.data(), Pixels(), Width(), Height(), rx, ry, columns);
}

void TARGB8888::Flip(bool horizontal, bool vertical) {
  if (Empty()) return;
  const int width = Width(), height = Height();
  if (horizontal) {
    for (int y = 0; y < height; ++y) std::reverse(Row(y), Row(y) + width);
  }
  if (vertical) {
    // Swaps the top half with the bottom; an odd middle row stays put.
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(Row(y), Row(y) + width, Row(height - 1 - y));
  }
}

}  // namespace nax
