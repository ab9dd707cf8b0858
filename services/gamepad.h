// TJoyToMouse: plays the mouse and keys from the first two gamepads. Each round it moves the
// pointer by the sticks (at the settings' speed, outside the dead zone) and turns button
// presses and releases into mouse buttons, wheel notches or keys, all through the
// platform's injected events, so the engine hears the pad as ordinary input.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/events.h"
#include "platform/input.h"
#include "services/pad_settings.h"

namespace nax {

class TJoyToMouse {
 public:
  static constexpr uint64_t kRoundIntervalMs = 15;
  static constexpr uint64_t kLongestRoundMs = 1000;
  static constexpr int kPadCount = 2;

  // The pointer is kept on the game screen of the given size.
  TJoyToMouse(platform::InputDevice& device, const PadSettings& settings, int screenWidth,
              int screenHeight);

  // May be called at any rate: a round runs when kRoundIntervalMs have passed since the
  // last one (the first call runs one at once). Pads plugged in or out between rounds are
  // simply read or not; buttons of a pad that went away come up.
  void Poll(uint64_t nowMs);

 private:
  struct PadState {
    uint32_t buttons = 0;
    int x = 0;  // -32768..32767 after the dead zone
    int y = 0;
  };

  PadState ReadPads() const;
  int AfterDeadZone(int raw) const;
  void MoveCursor(const PadState& pads, int64_t elapsedMs);
  void SendButton(int index, bool down);
  void SendKey(int32_t action, platform::EventKind kind);
  platform::MousePoint Pointer() const;

  platform::InputDevice& device_;
  PadSettings settings_;
  int screenWidth_;
  int screenHeight_;
  uint32_t buttons_ = 0;
  std::optional<uint64_t> lastRoundMs_;
};

}  // namespace nax
