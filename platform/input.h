// The player's devices as the engine queries them between events: which keys are held
// right now (the debug hot keys and the per-frame key state read this), where the mouse
// is, moving it, and the raw state of gamepads. Events themselves go through Events().
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/events.h"
#include "platform/virtual_keys.h"

namespace nax::platform {

struct MousePoint {
  int x;
  int y;
  bool operator==(const MousePoint&) const = default;
};

// Raw joystick state, numbered as SDL numbers the device's buttons and axes.
struct GamepadState {
  uint32_t buttons = 0;       // bit i: button i held (the first 32 buttons)
  std::vector<int16_t> axes;  // -32768..32767, no dead zone applied
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;

  EventQueue& Events() { return events_; }
  // Queues `event` and updates the held keys and the mouse position from it, as the
  // device itself would. Key events for LShift/RShift (and the Ctrl and Alt pairs) also
  // hold the side-neutral key; mouse buttons hold virtual keys 1, 2 and 4.
  void Inject(const Event& event);

  bool IsKeyDown(int key) const;
  // Game-frame pixels; nothing until the pointer has been over the window.
  std::optional<MousePoint> MousePosition() const;
  // Moves the pointer to a game-frame point (a move event follows).
  virtual void SetMousePosition(int x, int y) = 0;

  virtual int GamepadCount() const = 0;
  virtual std::optional<GamepadState> Gamepad(int index) const = 0;

 protected:
  void SetKnownMousePosition(MousePoint point);

 private:
  void HoldKey(int key, bool held);

  EventQueue events_;
  mutable std::mutex mutex_;
  std::array<bool, vk::kCount> held_{};
  std::optional<MousePoint> mouse_;
};

// The input of a headless run: only what is injected (scripted input, simulated keys);
// no gamepads.
class HeadlessInput final : public InputDevice {
 public:
  void SetMousePosition(int x, int y) override;
  int GamepadCount() const override { return 0; }
  std::optional<GamepadState> Gamepad(int) const override { return std::nullopt; }
};

}  // namespace nax::platform
