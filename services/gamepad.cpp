/*
 * Runs TJoyToMouse's rounds. Poll lets one round through per kRoundIntervalMs, and ReadPads merges
 * the pads into one state: buttons are ORed, and each axis comes from the stronger pad after the
 * dead zone. MoveCursor shifts the pointer by speed and elapsed time. Each button whose bit
 * differs from buttons_ goes through SendButton as an injected mouse, wheel or key event.
 */
#include "services/gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nax {
namespace {

namespace vk = platform::vk;
using platform::EventKind;

constexpr int kAxisRange = 32768;
// The low kButtonCount bits; pad buttons above them are dropped in ReadPads.
constexpr uint32_t kButtonBits = (1u << PadSettings::kButtonCount) - 1;

struct MouseButtonAction {
  int32_t action;
  int button;
};
constexpr MouseButtonAction kMouseButtons[] = {
    {pad_action::kLeftButton, platform::kLeftButton},
    {pad_action::kRightButton, platform::kRightButton},
    {pad_action::kMiddleButton, platform::kMiddleButton},
};

struct KeyModifier {
  int32_t bit;
  int key;
};
constexpr KeyModifier kKeyModifiers[] = {
    {pad_action::kKeyCtrl, vk::kControl},
    {pad_action::kKeyAlt, vk::kMenu},
    {pad_action::kKeyShift, vk::kShift},
};

// Two pads pushing the same way do not add up: the stronger one steers.
int Stronger(int a, int b) { return std::abs(b) > std::abs(a) ? b : a; }

// A pad with fewer axes reads as centred on the missing ones.
int Axis(const platform::GamepadState& pad, size_t index) {
  return index < pad.axes.size() ? pad.axes[index] : 0;
}

}  // namespace

// Sizes below 1 become 1, so MoveCursor's clamp range 0..size-1 never inverts.
TJoyToMouse::TJoyToMouse(platform::InputDevice& device, const PadSettings& settings,
                         int screenWidth, int screenHeight)
    : device_(device),
      settings_(settings),
      screenWidth_(std::max(screenWidth, 1)),
      screenHeight_(std::max(screenHeight, 1)) {}

void TJoyToMouse::Poll(uint64_t nowMs) {
  if (lastRoundMs_ && nowMs < *lastRoundMs_ + kRoundIntervalMs) return;
  // The first round moves nothing. A longer gap, say 5000 ms after a stall, moves as if only 1000
  // ms had passed.
  const uint64_t elapsed = lastRoundMs_ ? std::min(nowMs - *lastRoundMs_, kLongestRoundMs) : 0;
  lastRoundMs_ = nowMs;
  const PadState pads = ReadPads();
  MoveCursor(pads, static_cast<int64_t>(elapsed));
  // Bits that differ from the last round. A pad that went away drops out of pads.buttons, so its
  // buttons are sent as releases.
  const uint32_t changed = pads.buttons ^ buttons_;
  buttons_ = pads.buttons;
  for (int i = 0; i < PadSettings::kButtonCount; ++i) {
    if (changed & (1u << i)) SendButton(i, (pads.buttons & (1u << i)) != 0);
  }
}

TJoyToMouse::PadState TJoyToMouse::ReadPads() const {
  PadState merged;
  const int count = std::min(device_.GamepadCount(), kPadCount);
  for (int i = 0; i < count; ++i) {
    const std::optional<platform::GamepadState> pad = device_.Gamepad(i);
    if (!pad) continue;
    merged.buttons |= pad->buttons & kButtonBits;
    merged.x = Stronger(merged.x, AfterDeadZone(Axis(*pad, 0)));
    merged.y = Stronger(merged.y, AfterDeadZone(Axis(*pad, 1)));
  }
  return merged;
}

// Travel inside the dead zone reads as the centre; the rest is stretched back over the
// whole range, so the pointer starts slowly at the zone's edge.
int TJoyToMouse::AfterDeadZone(int raw) const {
  const int64_t zone = int64_t{kAxisRange} * settings_.deadZonePercent / 100;
  const int64_t magnitude = std::llabs(raw);
  // A setting of 100% or more covers the whole range, so every reading is 0 and the division below
  // never sees zero.
  if (magnitude <= zone || zone >= kAxisRange) return 0;
  // Example at 20%: the zone is 6553, and raw 19660 gives 13107*32768/26215, about 16383. Raw
  // -32768 gives -32768, while a positive full push is capped at 32767.
  const int64_t stretched = (magnitude - zone) * kAxisRange / (kAxisRange - zone);
  return static_cast<int>(raw < 0 ? -stretched : std::min<int64_t>(stretched, kAxisRange - 1));
}

void TJoyToMouse::MoveCursor(const PadState& pads, int64_t elapsedMs) {
  // Pixels per second are rounded to nearest, then scaled by the round's length and truncated
  // toward zero. Speed 800 at axis 16384 gives 400 a second, so a 15 ms round moves 6 pixels.
  auto distance = [&](int axis) {
    const auto perSecond = static_cast<int64_t>(
        std::nearbyint(static_cast<double>(axis) * settings_.speed / kAxisRange));
    return perSecond * elapsedMs / 1000;
  };
  const int64_t dx = distance(pads.x);
  const int64_t dy = distance(pads.y);
  if (dx == 0 && dy == 0) return;
  // Starts from the platform's pointer each round, so mouse moves between rounds are kept.
  const platform::MousePoint from = Pointer();
  device_.SetMousePosition(
      static_cast<int>(std::clamp<int64_t>(from.x + dx, 0, screenWidth_ - 1)),
      static_cast<int>(std::clamp<int64_t>(from.y + dy, 0, screenHeight_ - 1)));
}

void TJoyToMouse::SendButton(int index, bool down) {
  const int32_t action = settings_.buttons[index];
  for (const MouseButtonAction& mouse : kMouseButtons) {
    if (mouse.action != action) continue;
    const platform::MousePoint at = Pointer();
    device_.Inject({.kind = down ? EventKind::kMouseDown : EventKind::kMouseUp,
                    .x = at.x,
                    .y = at.y,
                    .button = mouse.button});
    return;
  }
  if (action == pad_action::kWheelUp || action == pad_action::kWheelDown) {
    // One notch on press; the release sends nothing.
    if (down)
      device_.Inject({.kind = EventKind::kWheel, .wheel = action == pad_action::kWheelUp ? 1 : -1});
    return;
  }
  // Any other positive action is a key in its low byte with modifier bits above it; 0 or a
  // negative action does nothing.
  if (action > 0) SendKey(action, down ? EventKind::kKeyDown : EventKind::kKeyUp);
}

void TJoyToMouse::SendKey(int32_t action, EventKind kind) {
  for (const KeyModifier& modifier : kKeyModifiers) {
    if (action & modifier.bit) device_.Inject({.kind = kind, .key = modifier.key});
  }
  // The modifiers go first for both down and up, so a release lets go of them as well.
  device_.Inject({.kind = kind, .key = action & 0xFF});
}

// Where the pointer is, or the middle of the screen before it has been anywhere.
platform::MousePoint TJoyToMouse::Pointer() const {
  return device_.MousePosition().value_or(
      platform::MousePoint{screenWidth_ / 2, screenHeight_ / 2});
}

}  // namespace nax
