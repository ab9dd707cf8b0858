#include "platform/headless/display.h"

namespace nax::platform {

bool HeadlessDisplay::Open(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) {
    frame_.assign(size_t(width) * size_t(height), 0);
    shown_ = false;
  }
  width_ = width;
  height_ = height;
  open_ = true;
  return true;
}

BackSurface HeadlessDisplay::LockBackSurface() {
  if (!open_) return {};
  return {frame_.data(), width_, height_, width_ * 4};
}

void HeadlessDisplay::ShowBackSurface(std::span<const RowSpan> changed) {
  if (!open_) return;
  shown_ = true;
  changed_.assign(changed.begin(), changed.end());
}

std::span<const uint32_t> HeadlessDisplay::LastFrame() const {
  if (!shown_) return {};
  return frame_;
}

}  // namespace nax::platform
