// Dear ImGui drawn modally over the game window: the boxes, and any other modal screen of
// the engine (settings, start-up menu), draw through this. While a loop runs, the window
// keeps showing the last game frame and handling its own events, the player's input goes
// to ImGui only, and the frame pump is never re-entered.
#pragma once

#include <functional>
#include <string_view>

namespace nax::platform {

class ModalUi {
 public:
  virtual ~ModalUi() = default;

  // Whether there is a window to draw over (not before the display opens, never headless).
  virtual bool Available() const = 0;
  // Makes the font hold these characters (UTF-8) from the next turn on; the font carries
  // only the characters asked for, so call it with every text a screen shows.
  virtual void RequireCharacters(std::string_view utf8) = 0;
  // Turns until `drawFrame` (which makes ImGui calls) returns false. False at once when
  // not Available().
  virtual bool Run(const std::function<bool()>& drawFrame) = 0;
};

// For backends without a window.
class NoModalUi final : public ModalUi {
 public:
  bool Available() const override { return false; }
  void RequireCharacters(std::string_view) override {}
  bool Run(const std::function<bool()>&) override { return false; }
};

}  // namespace nax::platform
