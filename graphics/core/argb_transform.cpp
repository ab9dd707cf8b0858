// Scaled and rotated drawing of TARGB8888: each destination row is sampled from the
// source by nearest neighbour, a chunk at a time, and the samples go through the same
// blend kernels as a plain draw.
#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/core/argb_image.h"
#include "graphics/core/blend.h"
#include "graphics/core/blend_plan.h"
#include "graphics/core/blit_clip.h"

namespace nax {
namespace {

// Pixels sampled per step before they are blended; the buffer lives on the stack.
constexpr int kSampleChunk = 512;

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Blends `pairs` pairs of samples onto `out`; sample(buffer, first, count) fills the
// buffer with samples first .. first + count − 1 of the row.
template <typename Sample>
void BlendSampledRow(const BlendPlan& plan, uint32_t* out, int pairs, Sample sample) {
  uint32_t samples[kSampleChunk];
  for (int done = 0; done < pairs; done += kSampleChunk / 2) {
    const int chunkPairs = std::min(pairs - done, kSampleChunk / 2);
    sample(samples, 2 * done, 2 * chunkPairs);
    BlendPixels(plan, out + 2 * done, samples, chunkPairs);
  }
}

// A scaling in floating point: destination [d0, d1) shows source [s0, s1).
struct ScaledAxis {
  double d0, d1, s0, s1;
};

// Clips one axis to the source and destination sizes, shrinking the other side in
// proportion.
bool ClipScaledAxis(ScaledAxis& a, int sourceSize, int destSize) {
  const double scale = (a.s1 - a.s0) / (a.d1 - a.d0);
  if (a.s0 < 0) {
    a.d0 -= a.s0 / scale;
    a.s0 = 0;
  }
  if (a.s1 > sourceSize) {
    a.d1 -= (a.s1 - sourceSize) / scale;
    a.s1 = sourceSize;
  }
  if (a.d0 < 0) {
    a.s0 -= a.d0 * scale;
    a.d0 = 0;
  }
  if (a.d1 > destSize) {
    a.s1 -= (a.d1 - destSize) * scale;
    a.d1 = destSize;
  }
  return a.d1 > a.d0 && a.s1 > a.s0;
}

// Destination pixel i of an axis samples source base + ((start + i × step) >> 12).
struct StepAxis {
  int destStart = 0;
  int count = 0;
  int base = 0;
  uint32_t start = 0;
  uint32_t step = 0;
};

std::optional<StepAxis> StepScaledAxis(const ScaledAxis& a, int sourceSize) {
  StepAxis axis;
  axis.destStart = int(a.d0);
  axis.count = int(a.d1 - a.d0);
  if (axis.count < 1) return std::nullopt;
  axis.base = int(a.s0);
  axis.start = uint32_t((a.s0 - std::trunc(a.s0)) * 4096);
  axis.step = uint32_t((a.s1 - a.s0) * 4096 / axis.count);
  // Rounding in the clipping must never make the last sample leave the source.
  auto last = [&] {
    return axis.base + ((int64_t(axis.start) + int64_t(axis.count - 1) * axis.step) >> 12);
  };
  while (axis.count > 0 && last() >= sourceSize) --axis.count;
  if (axis.count < 1) return std::nullopt;
  return axis;
}

}  // namespace

void TARGB8888::StretchDraw(TARGB8888* dest, const Rect& destRect, const Rect& source,
                            const BlendArgs& blend, ClipBand band) const {
  if (!Usable(this) || !Usable(dest)) return;
  const Rect d = Normalised(destRect), s = Normalised(source);
  if (int64_t(d.right) - d.left == int64_t(s.right) - s.left &&
      int64_t(d.bottom) - d.top == int64_t(s.bottom) - s.top) {
    DrawEx(dest, d.left, d.top, s, blend, band);
    return;
  }
  if (d.right == d.left || d.bottom == d.top || s.right == s.left || s.bottom == s.top) return;
  ScaledAxis ax{double(d.left), double(d.right), double(s.left), double(s.right)};
  ScaledAxis ay{double(d.top), double(d.bottom), double(s.top), double(s.bottom)};
  if (!ClipScaledAxis(ax, Width(), dest->Width()) ||
      !ClipScaledAxis(ay, Height(), dest->Height())) {
    return;
  }
  auto columns = StepScaledAxis(ax, Width());
  auto rows = StepScaledAxis(ay, Height());
  if (!columns || !rows || columns->count < 2) return;
  const BlendPlan plan = PlanBlend(blend, HasTransparency(), false);
  const RowWalk walk = WalkRows(rows->destStart, rows->count, band);
  const blend::SampleRowFn sampleColumns = blend::ActiveKernels().sampleColumns;
  const int rowLength = Width() - columns->base;
  for (int j = walk.first; j < walk.end; j += walk.step) {
    const int sourceRow = rows->base + int((rows->start + uint32_t(j) * rows->step) >> 12);
    const uint32_t* in = Row(sourceRow) + columns->base;
    BlendSampledRow(plan, dest->Row(rows->destStart + j) + columns->destStart, columns->count / 2,
                    [&](uint32_t* samples, int first, int count) {
                      sampleColumns(samples, in, rowLength, count,
                                    columns->start + uint32_t(first) * columns->step,
                                    columns->step);
                    });
  }
}

namespace {

// Where destination pixels of a row of a rotation read the source, in 20.12 fixed point
// relative to the source rectangle's top-left corner.
struct RotatedSpan {
  int64_t u, v, du, dv;
};

struct Rotation {
  double cosine, sine;
  double zoomX, zoomY;  // 4096 = 100 %
  double halfWidth, halfHeight;

  // The source position of destination offset (px, py) from the centre.
  void SourceAt(double px, double py, int64_t& u, int64_t& v) const {
    const double qx = px * cosine + py * sine, qy = -px * sine + py * cosine;
    u = int64_t(std::floor((qx * 4096 / zoomX + halfWidth) * 4096));
    v = int64_t(std::floor((qy * 4096 / zoomY + halfHeight) * 4096));
  }
};

// The part of a source rectangle a rotation may read: offsets from the rectangle's
// top-left corner in [minX, maxX) × [minY, maxY), which lie inside the image.
struct SampleArea {
  const uint32_t* pixels;
  int stride;
  int64_t left, top;
  int64_t minX, maxX, minY, maxY;
};

// Nearest-neighbour samples of a rotated span; outside the area a sample is 0.
void SampleRotated(uint32_t* out, int count, RotatedSpan span, const SampleArea& area) {
  for (int i = 0; i < count; ++i, span.u += span.du, span.v += span.dv) {
    const int64_t x = span.u >> 12, y = span.v >> 12;
    const bool inside = x >= area.minX && x < area.maxX && y >= area.minY && y < area.maxY;
    out[i] = inside ? area.pixels[(area.top + y) * area.stride + area.left + x] : 0;
  }
}

// The destination box around the rotated corners of a source half-size, relative to the
// centre: minimum and maximum x and y, each truncated toward zero.
struct RotatedBox {
  double minX, maxX, minY, maxY;
};

RotatedBox BoxAround(const Rotation& rotation) {
  const double cornerX = rotation.halfWidth * rotation.zoomX / 4096;
  const double cornerY = rotation.halfHeight * rotation.zoomY / 4096;
  RotatedBox box{};
  for (int corner = 0; corner < 4; ++corner) {
    const double x = corner & 1 ? cornerX : -cornerX, y = corner & 2 ? cornerY : -cornerY;
    const double rx = std::trunc(x * rotation.cosine - y * rotation.sine);
    const double ry = std::trunc(x * rotation.sine + y * rotation.cosine);
    box.minX = corner == 0 ? rx : std::min(box.minX, rx);
    box.maxX = corner == 0 ? rx : std::max(box.maxX, rx);
    box.minY = corner == 0 ? ry : std::min(box.minY, ry);
    box.maxY = corner == 0 ? ry : std::max(box.maxY, ry);
  }
  return box;
}

Rotation RotationOf(int angle, int zoomX, int zoomY, int hw, int hh) {
  const double radians = angle * 3.1415 / 2048;
  return {std::cos(radians), std::sin(radians), double(zoomX),
          double(zoomY),     double(hw),        double(hh)};
}

int HalfSize(int low, int high) { return int((int64_t(high) - low) >> 1); }

}  // namespace

Rect RotatedBounds(int cx, int cy, const Rect& source, int angle, int zoomX, int zoomY) {
  const Rect s = Normalised(source);
  const RotatedBox box = BoxAround(
      RotationOf(angle, zoomX, zoomY, HalfSize(s.left, s.right), HalfSize(s.top, s.bottom)));
  auto at = [](int centre, double offset) {
    return int(std::clamp<double>(centre + offset, INT_MIN, INT_MAX));
  };
  return {at(cx, box.minX), at(cy, box.minY), at(cx, box.maxX), at(cy, box.maxY)};
}

void TARGB8888::RotateDraw(TARGB8888* dest, int cx, int cy, const Rect& source, int angle,
                           int zoomX, int zoomY, const BlendArgs& blend, ClipBand band) const {
  if (!Usable(this) || !Usable(dest) || zoomX <= 1 || zoomY <= 1) return;
  const Rect s = Normalised(source);
  const int hw = HalfSize(s.left, s.right);
  const int hh = HalfSize(s.top, s.bottom);
  if (angle % 4096 == 0) {
    if (zoomX == 4096 && zoomY == 4096) {
      DrawEx(dest, ClampToInt(int64_t(cx) - hw), ClampToInt(int64_t(cy) - hh), s, blend, band);
    } else {
      const int64_t zx = int64_t(hw) * zoomX / 4096, zy = int64_t(hh) * zoomY / 4096;
      StretchDraw(
          dest,
          {ClampToInt(cx - zx), ClampToInt(cy - zy), ClampToInt(cx + zx), ClampToInt(cy + zy)}, s,
          blend, band);
    }
    return;
  }
  const Rotation rotation = RotationOf(angle, zoomX, zoomY, hw, hh);
  const RotatedBox box = BoxAround(rotation);
  auto inside = [](double value, int size) { return int(std::clamp<double>(value, 0, size)); };
  const int left = inside(cx + box.minX, dest->Width());
  const int right = inside(cx + box.maxX, dest->Width());
  const int top = inside(cy + box.minY, dest->Height());
  const int bottom = inside(cy + box.maxY, dest->Height());
  if (right - left < 2 || bottom <= top) return;
  const SampleArea area{Pixels(),
                        Width(),
                        s.left,
                        s.top,
                        std::max<int64_t>(0, -int64_t(s.left)),
                        std::min<int64_t>(s.right, Width()) - s.left,
                        std::max<int64_t>(0, -int64_t(s.top)),
                        std::min<int64_t>(s.bottom, Height()) - s.top};
  const BlendPlan plan = PlanBlend(blend, HasTransparency(), false);
  const int width = right - left;
  const RowWalk walk = WalkRows(top, bottom - top, band);
  for (int j = walk.first; j < walk.end; j += walk.step) {
    // The source positions at the row's two ends; the samples between follow linearly.
    const double py = top + j + 0.5 - cy;
    RotatedSpan span{};
    int64_t endU, endV;
    rotation.SourceAt(left + 0.5 - cx, py, span.u, span.v);
    rotation.SourceAt(right + 0.5 - cx, py, endU, endV);
    span.du = (endU - span.u) / width;
    span.dv = (endV - span.v) / width;
    BlendSampledRow(
        plan, dest->Row(top + j) + left, width / 2, [&](uint32_t* samples, int first, int count) {
          RotatedSpan part{span.u + first * span.du, span.v + first * span.dv, span.du, span.dv};
          SampleRotated(samples, count, part, area);
        });
  }
}

}  // namespace nax
