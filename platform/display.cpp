#include "platform/display.h"

#include <cstring>

namespace nax::platform {

bool Display::Present(std::span<const uint32_t> pixels) {
  const BackSurface surface = LockBackSurface();
  if (surface.pixels == nullptr ||
      pixels.size() != size_t(surface.width) * size_t(surface.height)) {
    return false;
  }
  auto* out = reinterpret_cast<uint8_t*>(surface.pixels);
  for (int y = 0; y < surface.height; ++y) {
    std::memcpy(out + size_t(y) * size_t(surface.pitch), pixels.data() + size_t(y) * size_t(surface.width),
                size_t(surface.width) * 4);
  }
  const RowSpan all{0, surface.height};
  ShowBackSurface({&all, 1});
  return true;
}

}  // namespace nax::platform
