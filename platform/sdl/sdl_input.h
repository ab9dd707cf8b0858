// The player's devices under SDL: the pointer (moved in game pixels through the window's
// letterbox) and joysticks, opened as they are plugged in and numbered in that order.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input.h"
#include "platform/sdl/sdl_display.h"

namespace nax::platform {

class SdlInput final : public InputDevice {
 public:
  explicit SdlInput(SdlDisplay& display) : display_(display) {}
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void SetMousePosition(int x, int y) override;
  int GamepadCount() const override { return int(pads_.size()); }
  std::optional<GamepadState> Gamepad(int index) const override;

  // The pad's index, or -1 when it cannot be opened.
  int AddGamepad(int deviceIndex);
  // The index the pad had, or -1 when it was not open.
  int RemoveGamepad(SDL_JoystickID instance);

 private:
  SdlDisplay& display_;
  std::vector<SDL_Joystick*> pads_;
};

}  // namespace nax::platform
