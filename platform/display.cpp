#include "platform/display.h"

#include <cstring>
#include <vector>

namespace nax::platform {

// Only the rows that differ from the back surface are copied and named, so a frame that
// repeats the last one sends nothing to the screen.
bool Display::Present(std::span<const uint32_t> pixels) {
  const BackSurface surface = LockBackSurface();
  if (surface.pixels == nullptr ||
      pixels.size() != size_t(surface.width) * size_t(surface.height)) {
    return false;
  }
  const size_t rowBytes = size_t(surface.width) * 4;
  auto* out = reinterpret_cast<uint8_t*>(surface.pixels);
  std::vector<RowSpan> changed;
  for (int y = 0; y < surface.height; ++y) {
    uint8_t* row = out + size_t(y) * size_t(surface.pitch);
    const uint32_t* source = pixels.data() + size_t(y) * size_t(surface.width);
    if (std::memcmp(row, source, rowBytes) == 0) continue;
    std::memcpy(row, source, rowBytes);
    if (!changed.empty() && changed.back().bottom == y) {
      changed.back().bottom = y + 1;
    } else {
      changed.push_back({y, y + 1});
    }
  }
  ShowBackSurface(changed);
  return true;
}

}  // namespace nax::platform
