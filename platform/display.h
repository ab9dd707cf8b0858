// The game window: a resizable window showing the engine's composed frames scaled to fit
// (aspect ratio kept, black bars around), its caption, icon, full-screen mode and state.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/letterbox.h"

namespace nax::platform {

// A line of text drawn over the frame in the window (the stop and error screens), with its
// top left corner in game pixels. It is not part of the frame: screenshots never show it.
struct OverlayText {
  int x = 0;
  int y = 0;
  std::string text;  // CP932
  bool operator==(const OverlayText&) const = default;
};

// Pixels 0xAARRGGBB (alpha ignored), `pitch` bytes from one row to the next.
struct BackSurface {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Rows top <= y < bottom of a frame.
struct RowSpan {
  int top = 0;
  int bottom = 0;
  bool operator==(const RowSpan&) const = default;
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
  // Asked before the window first opens: draw without any graphics library (no OpenGL
  // loaded), as the player's settings may want. A display without a renderer ignores it.
  virtual void PreferSoftwareRenderer(bool) {}
  virtual bool IsOpen() const = 0;
  // The window goes away only here: a close request from the player is just an event.
  virtual void Close() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // The persistent Width() x Height() frame the engine writes between shows (no pixels
  // while no window is open). It keeps its contents from frame to frame, so a frame
  // writes only the rows that changed.
  virtual BackSurface LockBackSurface() = 0;
  // Shows the back surface; `changed` lists the rows written since the last show (an
  // unchanged frame lists none and sends nothing to the screen: no upload, no present).
  virtual void ShowBackSurface(std::span<const RowSpan> changed) = 0;
  // The back surface as last shown (empty before the first show), for repaints and
  // screenshots.
  virtual std::span<const uint32_t> LastFrame() const = 0;

  // Writes a whole frame into the back surface and shows it, naming only the rows that
  // differ from the back surface. `pixels`: Width() x Height() values, rows top-down
  // without padding. False (nothing shown) when the size does not match.
  bool Present(std::span<const uint32_t> pixels);

  virtual void SetCaption(std::string_view cp932) = 0;
  // 0xAARRGGBB pixels, rows top-down.
  virtual void SetIcon(std::span<const uint32_t> pixels, int width, int height) = 0;
  // Full screen takes the whole desktop at its own resolution, the frame scaled with its
  // aspect kept; leaving it gives the window back its size and place. False when the mode
  // could not be had: the window then stays as it was.
  virtual bool SetFullScreen(bool on) = 0;
  virtual bool IsFullScreen() const = 0;
  // Where the frame sits in what the window shows, in the window's pointer coordinates.
  virtual Letterbox PointerBox() const = 0;
  // The colour (0xRRGGBB) of the bars beside a frame scaled into another shape.
  virtual void SetBarColour(uint32_t colour) = 0;
  // The graphics device can drop what it holds (a driver reset): until restored, nothing
  // reaches the screen. Restoring sends the whole back surface again; false when the
  // device cannot be had back.
  virtual bool SurfacesLost() const = 0;
  virtual bool RestoreSurfaces() = 0;
  virtual WindowState State() const = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  virtual void ShowCursor(bool shown) = 0;
  // Replaces the texts drawn over the frame; an empty list removes them.
  virtual void SetOverlay(std::vector<OverlayText> texts) = 0;
};

}  // namespace nax::platform
