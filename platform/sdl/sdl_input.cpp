/*
 * Opened joysticks sit in a vector whose positions are the engine's gamepad indices. Removing one
 * shifts later pads down by one. Pointer warps convert game pixels to window pixels through the
 * display's letterbox.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

namespace nax::platform {
namespace {

constexpr int kMaxButtons = 32;

}  // namespace

SdlInput::~SdlInput() {
  for (SDL_Joystick* pad : pads_) SDL_JoystickClose(pad);
}

void SdlInput::SetMousePosition(int x, int y) {
  // The position is stored even with no window open, so the engine reads back what it set.
  SetKnownMousePosition({x, y});
  if (!display_.IsOpen()) return;
  MousePoint window = display_.PointerBox().GameToWindow({x, y});
  SDL_WarpMouseInWindow(display_.Window(), window.x, window.y);
}

std::optional<GamepadState> SdlInput::Gamepad(int index) const {
  if (index < 0 || index >= int(pads_.size())) return std::nullopt;
  SDL_Joystick* pad = pads_[index];
  GamepadState state;
  // Only the first 32 buttons fit the bitmask, one bit each.
  int buttons = std::min(SDL_JoystickNumButtons(pad), kMaxButtons);
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(pad, i)) state.buttons |= 1u << i;
  }
  for (int i = 0; i < SDL_JoystickNumAxes(pad); ++i)
    state.axes.push_back(SDL_JoystickGetAxis(pad, i));
  return state;
}

int SdlInput::AddGamepad(int deviceIndex) {
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_Joystick* pad : pads_) {
    // A pad that is already open gives -1, so a repeated addition makes no second index.
    if (SDL_JoystickInstanceID(pad) == instance) return -1;  // already open
  }
  SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex);
  if (!pad) return -1;
  pads_.push_back(pad);
  return int(pads_.size()) - 1;
}

int SdlInput::RemoveGamepad(SDL_JoystickID instance) {
  auto found = std::ranges::find_if(
      pads_, [&](SDL_Joystick* pad) { return SDL_JoystickInstanceID(pad) == instance; });
  if (found == pads_.end()) return -1;
  int index = int(found - pads_.begin());
  SDL_JoystickClose(*found);
  pads_.erase(found);
  return index;
}

}  // namespace nax::platform
