// The game window: a resizable window showing the engine's composed frames scaled to fit
// (aspect ratio kept, black bars around), its caption, icon, full-screen mode and state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {

// A line of text drawn over the frame in the window (the stop and error screens), with its
// top left corner in game pixels. It is not part of the frame: screenshots never show it.
struct OverlayText {
  int x = 0;
  int y = 0;
  std::string text;  // CP932
  bool operator==(const OverlayText&) const = default;
};

struct WindowState {
  bool shown = false;
  bool active = false;  // has the input focus
  bool minimised = false;
};

class Display {
 public:
  virtual ~Display() = default;

  // Shows the window, centred, with an inner area of the game's size (or changes the
  // game size of an open window). False when no window can be made.
  virtual bool Open(int width, int height) = 0;
  virtual bool IsOpen() const = 0;
  // The window goes away only here: a close request from the player is just an event.
  virtual void Close() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // `pixels`: Width() x Height() values 0xAARRGGBB, rows top-down without padding; alpha is
  // ignored. False (nothing shown) when the size does not match.
  virtual bool Present(std::span<const uint32_t> pixels) = 0;
  // The frame last presented (empty before the first), kept for repaints and screenshots.
  virtual std::span<const uint32_t> LastFrame() const = 0;

  virtual void SetCaption(std::string_view cp932) = 0;
  // 0xAARRGGBB pixels, rows top-down.
  virtual void SetIcon(std::span<const uint32_t> pixels, int width, int height) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual bool IsFullScreen() const = 0;
  virtual WindowState State() const = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Replaces the texts drawn over the frame; an empty list removes them.
  virtual void SetOverlay(std::vector<OverlayText> texts) = 0;
};

}  // namespace nax::platform
