// Conversion of TARGB8888 pixels into a locked display surface of 16, 24 or 32 bits.
#include "graphics/core/argb_image.h"
#include "graphics/core/blend.h"
#include "graphics/core/blit_clip.h"

namespace nax {
namespace {

// The kernel for a surface format and how many pixels one unit of its count covers.
struct SurfaceFormat {
  blend::SurfaceRowFn convert = nullptr;
  int pixelsPerUnit = 1;
  int bytesPerPixel = 4;
};

SurfaceFormat FormatOf(const SurfaceDescription& surface) {
  const blend::Kernels& kernels = blend::ActiveKernels();
  switch (surface.bitsPerPixel) {
    case 16:
      return {surface.greenMask == 0x07E0 ? kernels.toSurface565 : kernels.toSurface555, 4, 2};
    case 24:
      return {kernels.toSurface24, 1, 3};
    case 32:
      return {kernels.toSurface32, 2, 4};
    default:
      return {};
  }
}

}  // namespace

void TARGB8888::WriteToSurface(const SurfaceDescription& surface, int dx, int dy,
                               const Rect& source, ClipBand band) const {
  const SurfaceFormat format = FormatOf(surface);
  if (Empty() || surface.pixels == nullptr || format.convert == nullptr ||
      int64_t(surface.pitch) < int64_t(surface.width) * format.bytesPerPixel) {
    return;
  }
  auto blit = ClipBlit(dx, dy, source, Width(), Height(), surface.width, surface.height);
  if (!blit) return;
  const RowWalk rows = WalkRows(blit->dy, blit->height, band);
  for (int j = rows.first; j < rows.end; j += rows.step) {
    uint8_t* out = surface.pixels + size_t(surface.pitch) * size_t(blit->dy + j) +
                   size_t(blit->dx) * size_t(format.bytesPerPixel);
    format.convert(out, Row(blit->sy + j) + blit->sx, blit->width / format.pixelsPerUnit);
  }
}

}  // namespace nax
