// The display of a headless run: no window, only the back surface (for screenshots) and the
// window state, which starts shown and active and follows scripted focus changes. Full
// screen covers a desktop of a fixed size, so pointer mapping behaves as in a window.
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
  bool SetFullScreen(bool on) override;
  bool IsFullScreen() const override { return fullScreen_; }
  Letterbox PointerBox() const override;
  void SetBarColour(uint32_t colour) override { barColour_ = colour; }
  bool SurfacesLost() const override { return surfacesLost_; }
  bool RestoreSurfaces() override;
  WindowState State() const override { return state_; }
  void Minimise() override { state_.minimised = true; }
  void Restore() override { state_.minimised = false; }
  void ShowCursor(bool) override {}
  void SetOverlay(std::vector<OverlayText> texts) override { overlay_ = std::move(texts); }
  const std::vector<OverlayText>& Overlay() const { return overlay_; }

  void SetActive(bool active) { state_.active = active; }
  // The desktop a full-screen window covers; one of no size refuses full screen.
  void SetDesktopSize(int width, int height) { desktopWidth_ = width, desktopHeight_ = height; }
  // Loses the device's surfaces as a driver reset would; `restorable`: whether they come back.
  void LoseSurfaces(bool restorable) { surfacesLost_ = true, restorable_ = restorable; }
  uint32_t BarColour() const { return barColour_; }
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
  int desktopWidth_ = 1920;
  int desktopHeight_ = 1080;
  uint32_t barColour_ = 0;
  bool surfacesLost_ = false;
  bool restorable_ = true;
  WindowState state_{.shown = true, .active = true, .minimised = false};
};

}  // namespace nax::platform
