/*
 * Runs TInput's frame cycle. HandleEvent latches key and button downs and sums wheel notches
 * between frames. Update moves current_ into previous_ and rebuilds current_ from the platform's
 * held keys ORed with the latches. It then clears the latches and notes hold times, modifiers and
 * the press position, which the trigger queries compare across the two frames. Pointer positions
 * pass through ToGame, and SetMousePosition applies its inverse.
 */
#include "services/input_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "graphics/core/rounding.h"
#include "platform/clock.h"
#include "platform/display.h"

namespace nax {
namespace {

namespace vk = platform::vk;
using namespace key_code;

// Indexed by the event's button number 0–2; a press of any of them records pressPosition_.
constexpr int kButtonKeys[] = {vk::kLeftButton, vk::kRightButton, vk::kMiddleButton};

// The modifiers a simulated key holds, in the order they go down.
struct ModifierKey {
  int32_t bit;
  int key;
};
constexpr ModifierKey kModifierKeys[] = {
    {kCtrl, vk::kControl}, {kAlt, vk::kMenu}, {kShift, vk::kShift}};

constexpr bool IsWheelKey(int key) { return key == kWheelUp || key == kWheelDown; }

}  // namespace

TInput::TInput(platform::InputDevice& device, platform::Display& display, platform::Clock& clock)
    : device_(device), display_(display), clock_(clock), lastUpdateMs_(clock.NowMs()) {
  frameMs_ = lastUpdateMs_;
  notHeldSince_.fill(frameMs_);
}

void TInput::HandleEvent(const platform::Event& event) {
  int key = -1;
  switch (event.kind) {
    case platform::EventKind::kKeyDown:
      key = event.key;
      break;
    case platform::EventKind::kMouseDown:
      if (event.button >= 0 && event.button < 3) key = kButtonKeys[event.button];
      break;
    case platform::EventKind::kWheel:
      pendingWheel_ = SaturatedAdd(pendingWheel_, event.wheel);
      return;
    default:
      return;
  }
  if (key < 0 || key >= vk::kCount) return;
  latched_[key] = true;
  // A side of a modifier pair holds the modifier itself too.
  if (key >= vk::kLShift && key <= vk::kRMenu)
    latched_[vk::kShift + (key - vk::kLShift) / 2] = true;
}

void TInput::Update() {
  // A clock that goes back counts as no time passing, and the gap is capped to fit int32.
  const uint64_t now = std::max(clock_.NowMs(), lastUpdateMs_);
  const auto elapsed = static_cast<int32_t>(std::min<uint64_t>(now - lastUpdateMs_, INT32_MAX));
  lastUpdateMs_ = now;
  frameMs_ = now;
  const bool active = display_.State().active;
  if (active && !wasActive_) Reset();
  wasActive_ = active;

  previous_ = current_;
  current_.fill(0);
  AdvanceIdleTime(elapsed);
  ShowOrHideCursor(active);
  // Example: 300 ms of dead time with 16 ms frames leaves 284, then 268, and so on. Until it
  // reaches 0, pending input is thrown away and current_ stays all zero, so nothing triggers.
  deadTimeMs_ = std::max(0, deadTimeMs_ - elapsed);
  if (deadTimeMs_ > 0) {
    DiscardPending();
    wheelDelta_ = 0;
    modifiers_ = 0;
    return;
  }
  ReadMouse(active);
  // While the window is inactive only the mouse and wheel are read; the keys stay up.
  if (active) ReadKeyboard();
  DiscardPending();
  NoteFrame();
}

// What came in since the last frame and was read (or is to be ignored) is done with.
void TInput::DiscardPending() {
  latched_.fill(false);
  pendingWheel_ = 0;
}

// Key times, the modifiers held and where a mouse button went down.
void TInput::NoteFrame() {
  for (int key = 0; key < kKeyCount; ++key) {
    // Only keys held this frame and the last keep their time. A key that went down at 1000 ms
    // therefore counts as repeating from 1750 ms on, in every frame after that.
    if (!(current_[key] && previous_[key])) notHeldSince_[key] = frameMs_;
  }
  modifiers_ = (Held(vk::kShift) ? kShift : 0) | (Held(vk::kMenu) ? kAlt : 0) |
               (Held(vk::kControl) ? kCtrl : 0);
  for (int button : kButtonKeys) {
    // Read by a mouse button's release to tell a click from a drag.
    if (PressedNow(button)) pressPosition_ = mouse_;
  }
}

void TInput::ReadMouse(bool active) {
  const std::optional<platform::MousePoint> pointer = device_.MousePosition();
  if (pointer) {
    // Only a moved pointer counts as activity, and the cursor is reconsidered at once so it can
    // reappear this frame.
    if (pointer != lastPointer_) {
      lastPointer_ = pointer;
      idleMs_ = 0;
      ShowOrHideCursor(active);
    }
    mouse_ = ToGame(*pointer);
  }
  wheelDelta_ = pendingWheel_;
  if (wheelDelta_ > 0) current_[kWheelUp] = 1;
  if (wheelDelta_ < 0) current_[kWheelDown] = 1;
}

void TInput::ReadKeyboard() {
  for (int key = 0; key < vk::kCount; ++key) {
    if (IsWheelKey(key)) continue;
    current_[key] = device_.IsKeyDown(key) || latched_[key];
  }
}

ScreenPoint TInput::ToGame(platform::MousePoint point) const {
  auto axis = [this](int value, int offset, int windowSize) {
    // Example: scale 2 and offset 0 map point 300 to 150, and a window 800 wide gives a last pixel
    // of 399. The 1e9 cap keeps the int cast in range for tiny scales.
    const int mapped = RoundToInt(value / scale_ + offset);
    const int last = std::max(0, static_cast<int>(std::min((windowSize - 1) / scale_, 1e9)));
    return std::clamp(mapped, 0, last);
  };
  return {axis(point.x, offset_.x, display_.Width()), axis(point.y, offset_.y, display_.Height())};
}

bool TInput::Triggered(int32_t code) const {
  const int key = KeyIndex(code);
  if (key >= kKeyCount) return false;
  // A modifier key ignores the modifiers. Any other key needs an exact match, so Ctrl+A does not
  // fire for plain A, and plain A does not fire while Ctrl is held.
  if (!IsModifierKey(key) && Modifiers(code) != modifiers_) return false;
  return TriggerHolds(key, Trigger(code));
}

bool TInput::TriggerHolds(int key, int32_t trigger) const {
  switch (trigger) {
    case kPressed:
      return PressedNow(key);
    case kReleased:
      // A mouse button counts as released only within kClickDistance of its press point on both
      // axes.
      return !current_[key] && previous_[key] && (!IsMouseButtonKey(key) || NearPressPosition());
    case kPressedOrRepeating:
      return PressedNow(key) || Repeating(key);
    case kRepeating:
      return Repeating(key);
    case kHeld:
      return Held(key);
    default:
      return false;
  }
}

bool TInput::Repeating(int key) const {
  return Held(key) && frameMs_ >= notHeldSince_[key] + kRepeatDelayMs;
}

bool TInput::NearPressPosition() const {
  return std::llabs(int64_t{mouse_.x} - pressPosition_.x) < kClickDistance &&
         std::llabs(int64_t{mouse_.y} - pressPosition_.y) < kClickDistance;
}

int32_t TInput::PressedModifiers() const {
  return (PressedNow(vk::kShift) ? kShift : 0) | (PressedNow(vk::kMenu) ? kAlt : 0) |
         (PressedNow(vk::kControl) ? kCtrl : 0);
}

std::vector<int32_t> TInput::KeyList(int32_t trigger) const {
  std::vector<int32_t> keys;
  if (!IsTrigger(trigger)) return keys;
  // These are the modifiers pressed this frame, not those held, so a key pressed while Ctrl has
  // been down for a while gets no Ctrl bit.
  const int32_t modifiers = PressedModifiers();
  for (int key = 0; key < kKeyCount; ++key) {
    if (key >= vk::kShift && key <= vk::kMenu) continue;
    if (TriggerHolds(key, trigger)) keys.push_back(key | trigger | modifiers);
  }
  if (!keys.empty()) return keys;
  // Reached only when no other key matched; these entries carry neither trigger nor modifiers.
  for (int key : {vk::kShift, vk::kMenu, vk::kControl}) {
    if (PressedNow(key)) keys.push_back(key);
  }
  return keys;
}

bool TInput::FirstButtonHeld() const { return Held(vk::kLeftButton); }

void TInput::SetMousePosition(int x, int y) {
  device_.SetMousePosition(RoundToInt((static_cast<double>(x) - offset_.x) * scale_),
                           RoundToInt((static_cast<double>(y) - offset_.y) * scale_));
}

void TInput::Send(platform::EventKind kind, int key) { device_.Inject({.kind = kind, .key = key}); }

// The modifiers go down first. They come up again after the key unless the key itself is
// left held (a plain press), so a simulated combination never leaves a modifier stuck.
void TInput::SimulateKey(int32_t code) {
  const int key = KeyIndex(code);
  if (key >= vk::kCount) return;
  const int32_t trigger = Trigger(code);
  for (const ModifierKey& modifier : kModifierKeys) {
    if (code & modifier.bit) Send(platform::EventKind::kKeyDown, modifier.key);
  }
  if (IsWheelKey(key)) {
    device_.Inject({.kind = platform::EventKind::kWheel, .wheel = key == kWheelUp ? 1 : -1});
  } else {
    // kReleased sends only the up, kPressed only the down, and any other trigger sends both.
    if (trigger != kReleased) Send(platform::EventKind::kKeyDown, key);
    if (trigger != kPressed) Send(platform::EventKind::kKeyUp, key);
    if (trigger == kPressed) return;
  }
  for (auto modifier = std::rbegin(kModifierKeys); modifier != std::rend(kModifierKeys);
       ++modifier) {
    if (code & modifier->bit) Send(platform::EventKind::kKeyUp, modifier->key);
  }
}

void TInput::Reset() {
  mouse_ = {kNoPosition, kNoPosition};
  pressPosition_ = {kNoPosition, kNoPosition};
  lastPointer_.reset();
  current_.fill(0);
  previous_.fill(0);
  notHeldSince_.fill(clock_.NowMs());
  latched_.fill(false);
  pendingWheel_ = 0;
  wheelDelta_ = 0;
  modifiers_ = 0;
  deadTimeMs_ = kDeadTimeMs;
}

void TInput::ApplySettings(int32_t cursorHideDelayMs, bool cursorShown) {
  SetHideDelay(cursorHideDelayMs);
  SetCursorShown(cursorShown);
}

void TInput::SetMouseMapping(double scale, ScreenPoint offset) {
  // A scale that is zero, negative, NaN or infinite is ignored, and the offset with it.
  if (!(scale > 0) || !std::isfinite(scale)) return;
  scale_ = scale;
  offset_ = offset;
}

void TInput::AdvanceIdleTime(int32_t elapsedMs) {
  // Capped at the delay so idle time stops growing; with no delay it is left as it is.
  if (hideDelayMs_ > 0) idleMs_ = std::min<int64_t>(idleMs_ + elapsedMs, hideDelayMs_);
}

void TInput::ShowOrHideCursor(bool active) {
  const bool idle = hideDelayMs_ > 0 && idleMs_ >= hideDelayMs_;
  // An inactive window always shows the cursor.
  const bool shown = !(active && (!cursorShown_ || idle));
  // The first call always reaches the platform, since no state is known yet.
  if (platformCursorShown_ == shown) return;
  display_.ShowCursor(shown);
  platformCursorShown_ = shown;
}

}  // namespace nax
