// The display of a headless run: no window, only the back surface (for screenshots) and the
// window state, which starts shown and active and follows scripted focus changes.
#pragma once

#include <string>
#include <vector>

#include "platform/display.h"

namespace nax::platform {

class HeadlessDisplay final : public Display {
 public:
  bool Open(int width, int height) override;
  bool IsOpen() const override { return open_; }
  void Close() override { open_ = false; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  BackSurface LockBackSurface() override;
  void ShowBackSurface(std::span<const RowSpan> changed) override;
  std::span<const uint32_t> LastFrame() const override;
  void SetCaption(std::string_view cp932) override { caption_ = cp932; }
  void SetIcon(std::span<const uint32_t>, int width, int) override { iconWidth_ = width; }
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  bool IsFullScreen() const override { return fullScreen_; }
  WindowState State() const override { return state_; }
  void Minimise() override { state_.minimised = true; }
  void Restore() override { state_.minimised = false; }
  void ShowCursor(bool) override {}
  void SetOverlay(std::vector<OverlayText> texts) override { overlay_ = std::move(texts); }
  const std::vector<OverlayText>& Overlay() const { return overlay_; }

  void SetActive(bool active) { state_.active = active; }
  const std::string& Caption() const { return caption_; }
  // The rows the last show named as changed.
  const std::vector<RowSpan>& LastChangedRows() const { return changed_; }
  int IconWidth() const { return iconWidth_; }  // 0 while there is none

 private:
  bool open_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> frame_;
  bool shown_ = false;
  std::vector<RowSpan> changed_;
  std::string caption_;
  int iconWidth_ = 0;
  std::vector<OverlayText> overlay_;
  bool fullScreen_ = false;
  WindowState state_{.shown = true, .active = true, .minimised = false};
};

}  // namespace nax::platform
