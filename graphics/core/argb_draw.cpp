// The blending operations of TARGB8888: clipping and the choice of kernel here, the
// per-pixel arithmetic in the kernel table (blend.h).
#include <algorithm>
#include <cstring>

#include "graphics/core/argb_image.h"
#include "graphics/core/blend.h"
#include "graphics/core/blend_plan.h"
#include "graphics/core/blit_clip.h"

namespace nax {
namespace {

using blend::ActiveKernels;
using blend::Kernel;
using blend::KernelForMode;

constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  // Rounds toward negative infinity rather than toward zero: FloorDiv(−7, 2) is −4, where plain
  // division gives −3.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The rule threshold for a progress value: ⌊288 × progress / 255⌋ − 32.
int RuleThreshold(int progress) {
  // Progress 0 gives −32, 255 gives 256, and 128 gives 36864 / 255 = 144 − 32 = 112. The clamp
  // keeps progress outside 0..255 inside −32..256.
  return int(std::clamp<int64_t>(FloorDiv(int64_t(progress) * 288, 255) - 32, -32, 256));
}

// The kernel a fill uses, or nothing when the fill draws nothing.
std::optional<Kernel> FillKernel(uint32_t colour, int mode) {
  // A mode-2 fill with an opaque colour takes the mode-1 kernel.
  if (mode == 2 && AlphaOf(colour) == 255) mode = 1;
  // Only mode 1 still draws a colour whose alpha is 0, so FillRect stores fully transparent
  // colours; every other mode skips them.
  if (mode != 1 && AlphaOf(colour) == 0) return std::nullopt;
  return KernelForMode(mode);
}

}  // namespace

void TARGB8888::Draw(TARGB8888* dest, int dx, int dy, const Rect& source, ClipBand band) const {
  DrawEx(dest, dx, dy, source, BlendArgs{}, band);
}

void TARGB8888::DrawEx(TARGB8888* dest, int dx, int dy, const Rect& source, const BlendArgs& blend,
                       ClipBand band) const {
  // An alpha of 0 or below draws nothing, before any clipping is done.
  if (!Usable(this) || !Usable(dest) || blend.alpha <= 0) return;
  auto blit = ClipBlit(dx, dy, source, Width(), Height(), dest->Width(), dest->Height());
  if (!blit) return;
  const BlendPlan plan = PlanBlend(blend, HasTransparency(), true);
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  // Copying and kernels work on pixel pairs, so with an odd clipped width the last column of each
  // row is left untouched.
  const int pairs = blit->width / 2;
  // j counts rows inside the clipped box. WalkRows limits it to the band and, for half-frame
  // drawing, steps over rows of the other parity.
  for (int j = rows.first; j < rows.end; j += rows.step) {
    uint32_t* out = dest->Row(blit->dy + j) + blit->dx;
    const uint32_t* in = Row(blit->sy + j) + blit->sx;
    // memmove: an image may be drawn onto itself.
    if (plan.plainCopy)
      std::memmove(out, in, size_t(pairs) * 8);
    else
      BlendPixels(plan, out, in, pairs);
  }
}

void TARGB8888::RuleDraw(TARGB8888* dest, int dx, int dy, const Rect& source, int progress,
                         int mode, ClipBand band) const {
  // A mode outside 1..7 draws nothing.
  if (!Usable(this) || !Usable(dest) || mode < 1 || mode > 7) return;
  auto blit = ClipBlit(dx, dy, source, Width(), Height(), dest->Width(), dest->Height());
  if (!blit) return;
  const int threshold = RuleThreshold(progress);
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    uint32_t* out = dest->Row(blit->dy + j) + blit->dx;
    // The destination row is passed both as output and as the third input, so the source is mixed
    // with what the destination already holds.
    ActiveKernels().rule(out, Row(blit->sy + j) + blit->sx, out, blit->width / 2, threshold);
  }
}

void TARGB8888::FillRect(const Rect& rect, uint32_t colour) {
  FillRectEx(rect, colour, 1, ClipBand{});
}

void TARGB8888::FillRectEx(const Rect& rect, uint32_t colour, int mode, ClipBand band) {
  // The kernel is chosen before the image is checked, so a fill that draws nothing returns before
  // any clipping.
  auto kernel = FillKernel(colour, mode);
  if (!Usable(this) || !kernel) return;
  auto blit = ClipRect(rect, Width(), Height());
  if (!blit) return;
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    uint32_t* row = Row(blit->dy + j) + blit->dx;
    // The row is both destination and input, so the kernel blends the colour over the image's own
    // pixels.
    ActiveKernels().fill[*kernel](row, row, colour, blit->width / 2);
  }
}

void TARGB8888::FillRectAdd(const Rect& rect, uint32_t colour1, uint32_t colour2, int alpha,
                            int mode, ClipBand band) {
  // The RGB part comes from AddSat of the two colours, and the clamped alpha replaces the top
  // byte: alpha 300 becomes 255.
  const uint32_t colour =
      (AddSat(colour1, colour2) & 0xFFFFFF) | uint32_t(std::clamp(alpha, 0, 255)) << 24;
  FillRectEx(rect, colour, mode, band);
}

void TARGB8888::BlendColourInto(TARGB8888* dest, const Rect& rect, uint32_t colour, int mode,
                                ClipBand band) const {
  auto kernel = FillKernel(colour, mode);
  if (!Usable(this) || !Usable(dest) || !kernel) return;
  // Reversed edges are swapped first. The rectangle is then both source and destination position,
  // so pixel (x, y) of this image lands at (x, y) of dest, clipped to both images.
  const Rect r = Normalised(rect);
  auto blit = ClipBlit(r.left, r.top, r, Width(), Height(), dest->Width(), dest->Height());
  if (!blit) return;
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    ActiveKernels().fill[*kernel](dest->Row(blit->dy + j) + blit->dx, Row(blit->sy + j) + blit->sx,
                                  colour, blit->width / 2);
  }
}

void TARGB8888::Mix50(TARGB8888* dest, int dx, int dy, const Rect& source, ClipBand band) const {
  if (!Usable(this) || !Usable(dest)) return;
  auto blit = ClipBlit(dx, dy, source, Width(), Height(), dest->Width(), dest->Height());
  if (!blit) return;
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    uint32_t* out = dest->Row(blit->dy + j) + blit->dx;
    ActiveKernels().mix50(out, Row(blit->sy + j) + blit->sx, out, blit->width / 2, 0);
  }
}

void TARGB8888::CrossFade(TARGB8888* dest, const TARGB8888* other, int weight, int dx, int dy,
                          const Rect& source, ClipBand band) const {
  if (!Usable(this) || !Usable(dest) || !Usable(other)) return;
  // Both images are read at the source rectangle, so it must lie in both.
  auto blit = ClipBlit(dx, dy, source, std::min(Width(), other->Width()),
                       std::min(Height(), other->Height()), dest->Width(), dest->Height());
  if (!blit) return;
  // Weight 255 gives k = 0 and weight 0 gives 127. Weight 100 gives 155 >> 1 = 77.
  const int k = (255 - std::clamp(weight, 0, 255)) >> 1;
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    ActiveKernels().crossFade(dest->Row(blit->dy + j) + blit->dx, Row(blit->sy + j) + blit->sx,
                              other->Row(blit->sy + j) + blit->sx, blit->width / 2, k);
  }
}

void TARGB8888::RuleFade(TARGB8888* dest, const TARGB8888* other, int progress, int dx, int dy,
                         const Rect& source, ClipBand band) const {
  if (!Usable(this) || !Usable(dest) || !Usable(other)) return;
  auto blit = ClipBlit(dx, dy, source, Width(), Height(), dest->Width(), dest->Height());
  // other is read at destination coordinates, so it must cover the whole clipped destination box;
  // otherwise nothing is drawn.
  if (!blit || other->Width() < blit->dx + blit->width ||
      other->Height() < blit->dy + blit->height) {
    return;
  }
  const int threshold = RuleThreshold(progress);
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    ActiveKernels().rule(dest->Row(blit->dy + j) + blit->dx, Row(blit->sy + j) + blit->sx,
                         other->Row(blit->dy + j) + blit->dx, blit->width / 2, threshold);
  }
}

void TARGB8888::SetAlphaRect(const Rect& rect, int alpha) {
  if (!Usable(this)) return;
  auto blit = ClipRect(rect, Width(), Height());
  if (!blit) return;
  const uint32_t alphaBits = uint32_t(std::clamp(alpha, 0, 255)) << 24;
  // The width is rounded down to an even count, matching the pair-based operations. No band
  // applies here, so every clipped row changes.
  const int pixels = blit->width / 2 * 2;
  for (int j = 0; j < blit->height; ++j) {
    uint32_t* row = Row(blit->dy + j) + blit->dx;
    for (int i = 0; i < pixels; ++i) row[i] = (row[i] & 0xFFFFFF) | alphaBits;
  }
}

void TARGB8888::AlphaFromBlue(const TARGB8888* other) {
  if (!Usable(this) || !Usable(other)) return;
  // Only the overlap from the top-left corner changes. Each mask pixel's blue byte becomes this
  // image's alpha, and RGB is kept.
  const int width = std::min(Width(), other->Width());
  const int height = std::min(Height(), other->Height());
  for (int y = 0; y < height; ++y) {
    uint32_t* row = Row(y);
    const uint32_t* mask = other->Row(y);
    for (int x = 0; x < width; ++x) row[x] = (row[x] & 0xFFFFFF) | BlueOf(mask[x]) << 24;
  }
}

void TARGB8888::OffsetContents(int dx, int dy, uint32_t background) {
  if (!Usable(this)) return;
  // The copy is needed because the fill below overwrites the pixels before they are drawn back at
  // the offset. Pixels shifted past an edge are lost, and the uncovered area keeps the background.
  TARGB8888 old;
  old.Assign(this);
  // FillRect uses mode 1, which stores the background even when its alpha is 0.
  FillRect({0, 0, Width(), Height()}, background);
  old.Draw(this, dx, dy, {0, 0, old.Width(), old.Height()});
}

}  // namespace nax
