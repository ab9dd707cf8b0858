/*
 * Keeps a headless display's state in memory: a 32-bit frame the engine draws into, the rows last
 * shown, the full-screen and lost-surface flags, and the window state that scripted focus changes.
 */
#include "platform/headless/display.h"

namespace nax::platform {

bool HeadlessDisplay::Open(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) {
    // The frame is cleared and marked unshown only when the size changes, so reopening at the same
    // size keeps the last picture.
    frame_.assign(size_t(width) * size_t(height), 0);
    shown_ = false;
  }
  width_ = width;
  height_ = height;
  open_ = true;
  return true;
}

bool HeadlessDisplay::SetFullScreen(bool on) {
  if (on && (!open_ || desktopWidth_ <= 0 || desktopHeight_ <= 0)) return false;
  fullScreen_ = on;
  return true;
}

// A window is the frame's own size; full screen is the desktop's.
Letterbox HeadlessDisplay::PointerBox() const {
  if (!fullScreen_) return FitLetterbox(width_, height_, width_, height_);
  return FitLetterbox(width_, height_, desktopWidth_, desktopHeight_);
}

bool HeadlessDisplay::RestoreSurfaces() {
  // Surfaces lost with restorable set to false stay lost, so every restore attempt fails.
  if (surfacesLost_ && restorable_) surfacesLost_ = false;
  return !surfacesLost_;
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
