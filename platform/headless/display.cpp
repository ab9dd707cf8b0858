#include "platform/headless/display.h"

namespace nax::platform {

bool HeadlessDisplay::Open(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) lastFrame_.clear();
  width_ = width;
  height_ = height;
  open_ = true;
  return true;
}

bool HeadlessDisplay::Present(std::span<const uint32_t> pixels) {
  if (!open_ || pixels.size() != size_t(width_) * size_t(height_)) return false;
  lastFrame_.assign(pixels.begin(), pixels.end());
  return true;
}

}  // namespace nax::platform
