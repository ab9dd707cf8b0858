// The game window of the SDL backend, and the Dear ImGui modal loop drawn over it.
// Internal to the backend: engine code includes platform/display.h and modal_ui.h only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/font_catalog.h"
#include "platform/letterbox.h"
#include "platform/modal_ui.h"

struct ImGuiContext;

namespace nax::platform {

class SdlDisplay final : public Display, public ModalUi {
 public:
  // `modalFont`: the face dialogs draw with (none: ImGui's own, ASCII only).
  // `passEvent`: where the modal loop sends window and device events it does not handle.
  SdlDisplay(std::optional<FontFile> modalFont, std::function<void(const SDL_Event&)> passEvent);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool Open(int width, int height) override;
  void PreferSoftwareRenderer(bool on) override { softwareRenderer_ = on; }
  bool IsOpen() const override { return window_ != nullptr; }
  void Close() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  BackSurface LockBackSurface() override;
  void ShowBackSurface(std::span<const RowSpan> changed) override;
  std::span<const uint32_t> LastFrame() const override;
  void SetCaption(std::string_view cp932) override;
  void SetIcon(std::span<const uint32_t> pixels, int width, int height) override;
  bool SetFullScreen(bool on) override;
  bool IsFullScreen() const override;
  Letterbox PointerBox() const override { return pointerBox_; }
  void SetBarColour(uint32_t colour) override;
  bool SurfacesLost() const override { return surfacesLost_; }
  bool RestoreSurfaces() override;
  WindowState State() const override;
  void Minimise() override;
  void Restore() override;
  void ShowCursor(bool shown) override;
  void SetOverlay(std::vector<OverlayText> texts) override;

  bool Available() const override { return IsOpen(); }
  void RequireCharacters(std::string_view utf8) override;
  bool Run(const std::function<bool()>& drawFrame) override;

  // For the event pump: whether an event concerns this window, window state changes in
  // event order (so pointer positions convert with the size the window had then).
  bool OwnsWindowEvent(const SDL_WindowEvent& event) const;
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // SDL_RENDER_TARGETS_RESET or SDL_RENDER_DEVICE_RESET: the latter loses the textures.
  void HandleRenderReset(bool deviceLost);
  SDL_Window* Window() const { return window_; }
  // What reached the screen so far, for tests that check still frames cost nothing.
  uint64_t PresentCount() const { return presents_; }
  uint64_t UploadedRows() const { return uploadedRows_; }

 private:
  bool CreateWindowAndRenderer(int width, int height);
  bool CreateTexture(int width, int height);
  // The inner area a window of the frame's size gets: within the desktop's work area,
  // centred there.
  SDL_Rect WindowedPlace(int width, int height) const;
  void PlaceWindow(const SDL_Rect& place);
  void FollowWindowSize();
  void UpdatePointerBox(int windowWidth, int windowHeight);
  bool Upload(std::span<const RowSpan> changed);
  void Repaint(bool present);
  void PresentRenderer();
  void DrawOverlay();
  void ApplyIcon();
  void StartImGui();
  void StopImGui();
  void RebuildFontIfNeeded();
  void HandleModalEvent(const SDL_Event& event);
  // Hands this turn's events to ImGui; see the definition for the held-back key release.
  void PumpModalEvents();

  std::optional<FontFile> modalFont_;
  std::function<void(const SDL_Event&)> passEvent_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool softwareRenderer_ = false;
  bool surfacesLost_ = false;
  SDL_Rect windowedPlace_{};  // where the window was before it went full screen
  uint32_t barColour_ = 0;
  bool barsStale_ = false;  // the bars' colour changed since the last repaint
  uint64_t presents_ = 0;
  uint64_t uploadedRows_ = 0;
  int width_ = 0;
  int height_ = 0;
  Letterbox pointerBox_;
  std::vector<uint32_t> frame_;  // the back surface; the texture holds what was shown
  bool shown_ = false;
  std::string caption_;
  std::vector<uint32_t> icon_;
  int iconWidth_ = 0;
  int iconHeight_ = 0;

  std::vector<OverlayText> overlay_;
  ImGuiContext* imgui_ = nullptr;
  bool inModalLoop_ = false;
  std::optional<SDL_Event> heldKeyRelease_;  // delivered at the start of the next turn
  std::set<uint16_t> characters_;            // what the font must hold
  bool fontStale_ = true;
  std::vector<uint16_t> glyphRanges_;  // ImGui keeps a pointer to it while the font lives
};

}  // namespace nax::platform
