/*
 * Tracks an input device's held keys and mouse position from the events injected into it, under a
 * mutex, and then queues each event for the engine. A side-specific modifier key also drives its
 * side-neutral key. Mouse buttons 0, 1 and 2 map to their button virtual keys.
 */
#include "platform/input.h"

namespace nax::platform {
namespace {

constexpr int kButtonKeys[] = {vk::kLeftButton, vk::kRightButton, vk::kMiddleButton};

// The side-specific modifier keys and the key that is held while either side is.
struct ModifierPair {
  int left;
  int right;
  int neutral;
};
constexpr ModifierPair kModifierPairs[] = {
    {vk::kLShift, vk::kRShift, vk::kShift},
    {vk::kLControl, vk::kRControl, vk::kControl},
    {vk::kLMenu, vk::kRMenu, vk::kMenu},
};

bool IsMouseEvent(EventKind kind) {
  return kind == EventKind::kMouseMove || kind == EventKind::kMouseDown ||
         kind == EventKind::kMouseUp;
}

}  // namespace

void InputDevice::Inject(const Event& event) {
  {
    std::lock_guard lock(mutex_);
    if (event.kind == EventKind::kKeyDown || event.kind == EventKind::kKeyUp) {
      HoldKey(event.key, event.kind == EventKind::kKeyDown);
    }
    if (IsMouseEvent(event.kind)) mouse_ = MousePoint{event.x, event.y};
    bool buttonEvent = event.kind == EventKind::kMouseDown || event.kind == EventKind::kMouseUp;
    // A button outside 0..2 still moves the mouse and queues its event, but holds no key.
    if (buttonEvent && event.button >= 0 && event.button < 3) {
      held_[kButtonKeys[event.button]] = event.kind == EventKind::kMouseDown;
    }
  }
  // The event is pushed after the lock is released, and by then the held state is already updated.
  events_.Push(event);
}

void InputDevice::HoldKey(int key, bool held) {
  if (key < 0 || key >= vk::kCount) return;
  held_[key] = held;
  for (const ModifierPair& pair : kModifierPairs) {
    if (key == pair.left || key == pair.right)
      held_[pair.neutral] = held_[pair.left] || held_[pair.right];
  }
}

bool InputDevice::IsKeyDown(int key) const {
  std::lock_guard lock(mutex_);
  return key >= 0 && key < vk::kCount && held_[key];
}

std::optional<MousePoint> InputDevice::MousePosition() const {
  std::lock_guard lock(mutex_);
  return mouse_;
}

void InputDevice::SetKnownMousePosition(MousePoint point) {
  std::lock_guard lock(mutex_);
  mouse_ = point;
}

void HeadlessInput::SetMousePosition(int x, int y) {
  Inject({.kind = EventKind::kMouseMove, .x = x, .y = y});
}

}  // namespace nax::platform
