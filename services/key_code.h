// The 32-bit key code that every key query, binding and simulated key press uses: a key
// index in bits 0-11, the modifiers that must be held in bits 12-14 and the trigger kind
// (pressed, released, repeating, held) in bits 16-19.
#pragma once

#include <cstdint>

namespace nax::key_code {

// Key indexes: the platform's virtual keys (mouse buttons 1, 2 and 4 among them), then the
// two wheel keys, in arrays of this size.
inline constexpr int kKeyCount = 272;
inline constexpr int kWheelUp = 240;
inline constexpr int kWheelDown = 241;

inline constexpr int32_t kIndexBits = 0x0FFF;
inline constexpr int32_t kCtrl = 0x1000;
inline constexpr int32_t kAlt = 0x2000;
inline constexpr int32_t kShift = 0x4000;
inline constexpr int32_t kModifierBits = kCtrl | kAlt | kShift;

inline constexpr int32_t kTriggerBits = 0xF0000;
inline constexpr int32_t kPressed = 0x00000;
inline constexpr int32_t kReleased = 0x10000;
inline constexpr int32_t kPressedOrRepeating = 0x20000;
inline constexpr int32_t kRepeating = 0x30000;
inline constexpr int32_t kHeld = 0x40000;

constexpr int KeyIndex(int32_t code) { return code & kIndexBits; }
constexpr int32_t Modifiers(int32_t code) { return code & kModifierBits; }
constexpr int32_t Trigger(int32_t code) { return code & kTriggerBits; }

constexpr bool IsTrigger(int32_t trigger) {
  return trigger == kPressed || trigger == kReleased || trigger == kPressedOrRepeating ||
         trigger == kRepeating || trigger == kHeld;
}

// Shift, Ctrl and Alt and their left and right variants: a code naming one of them matches
// whatever modifiers are held.
constexpr bool IsModifierKey(int key) {
  return (key >= 16 && key <= 18) || (key >= 160 && key <= 165);
}

constexpr bool IsMouseButtonKey(int key) { return key == 1 || key == 2 || key == 4; }

}  // namespace nax::key_code
