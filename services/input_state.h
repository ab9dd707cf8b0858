// TInput: the engine's per-frame picture of the keyboard and mouse. Once a frame it takes
// the held keys, the mouse position and the wheel from the platform, and answers key codes
// (pressed, released, repeating, held, with exact modifiers), the key list of a frame, the
// mouse position in game pixels and the wheel. It also hides an idle cursor, ignores input
// for a moment after the window becomes active, and simulates keys through the platform's
// injected events.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input.h"
#include "script/script_collaborators.h"
#include "services/key_code.h"

namespace nax {

namespace platform {
class Clock;
class Display;
}  // namespace platform

class TInput final : public ScriptInput {
 public:
  static constexpr int kNoPosition = -100000;
  static constexpr int kClickDistance = 16;
  static constexpr uint64_t kRepeatDelayMs = 750;
  static constexpr int32_t kDeadTimeMs = 300;
  static constexpr int32_t kDefaultHideDelayMs = 10000;

  TInput(platform::InputDevice& device, platform::Display& display, platform::Clock& clock);

  // Every key, mouse and wheel event the frame pump drains, in order, before Update: a
  // press and release between two frames still counts as a press in the next frame.
  void HandleEvent(const platform::Event& event);
  // Once a frame, before the interpreter steps. Takes the frame's time from the clock; after
  // the window has become active it starts with Reset (and so with the dead time).
  void Update();

  // The key code's trigger holds this frame and the modifiers held are exactly its own
  // (any for a modifier key). Codes beyond the key arrays never trigger.
  bool Triggered(int32_t code) const;
  // Every key but the plain modifiers (16-18) that meets `trigger` this frame, as its index
  // with the trigger and the modifiers pressed this frame; when none does, the plain indexes
  // of Shift, Alt and Ctrl pressed this frame. Empty for a value that is not a trigger.
  std::vector<int32_t> KeyList(int32_t trigger) const;

  // Game pixels, or (kNoPosition, kNoPosition) while the mouse is unknown.
  ScreenPoint MousePosition() const override { return mouse_; }
  // The wheel notches of this frame (positive away from the player).
  int32_t WheelDelta() const { return wheelDelta_; }
  bool FirstButtonHeld() const override;
  // Moves the platform's pointer to the game point; the position follows in a later frame.
  void SetMousePosition(int x, int y) override;
  // Presses and/or releases the code's key as its trigger says, with its modifiers, through
  // the platform's input queue.
  void SimulateKey(int32_t code);

  // Forgets the mouse, the press position and every key, and ignores input for kDeadTimeMs.
  void Reset() override;
  void ApplySettings(int32_t cursorHideDelayMs, bool cursorShown) override;
  // The cursor is hidden once the mouse has been still for this long; 0 or less never.
  void SetHideDelay(int32_t ms) { hideDelayMs_ = ms; }
  // Whether the platform cursor is shown at all while the window is active.
  void SetCursorShown(bool shown) { cursorShown_ = shown; }
  // How pointer positions map to game pixels: game = point / scale + offset.
  void SetMouseMapping(double scale, ScreenPoint offset);
  // What the platform cursor was last told (shown or hidden).
  bool PlatformCursorShown() const { return platformCursorShown_.value_or(true); }

 private:
  bool Held(int key) const { return current_[key] != 0; }
  bool PressedNow(int key) const { return current_[key] && !previous_[key]; }
  bool TriggerHolds(int key, int32_t trigger) const;
  bool Repeating(int key) const;
  bool NearPressPosition() const;
  int32_t PressedModifiers() const;
  void ReadMouse(bool active);
  void ReadKeyboard();
  void DiscardPending();
  void NoteFrame();
  ScreenPoint ToGame(platform::MousePoint point) const;
  void AdvanceIdleTime(int32_t elapsedMs);
  void ShowOrHideCursor(bool active);
  void Send(platform::EventKind kind, int key);

  platform::InputDevice& device_;
  platform::Display& display_;
  platform::Clock& clock_;

  std::array<uint8_t, key_code::kKeyCount> current_{};
  std::array<uint8_t, key_code::kKeyCount> previous_{};
  // When each key was last seen not held over two frames running.
  std::array<uint64_t, key_code::kKeyCount> notHeldSince_{};
  // Keys that went down since the last frame.
  std::array<bool, platform::vk::kCount> latched_{};
  int32_t pendingWheel_ = 0;
  int32_t wheelDelta_ = 0;

  uint64_t frameMs_ = 0;
  uint64_t lastUpdateMs_ = 0;
  bool wasActive_ = false;
  int32_t deadTimeMs_ = 0;
  int32_t modifiers_ = 0;

  ScreenPoint mouse_{kNoPosition, kNoPosition};
  ScreenPoint pressPosition_{kNoPosition, kNoPosition};
  std::optional<platform::MousePoint> lastPointer_;
  double scale_ = 1.0;
  ScreenPoint offset_;

  int32_t hideDelayMs_ = kDefaultHideDelayMs;
  int64_t idleMs_ = 0;
  bool cursorShown_ = true;
  std::optional<bool> platformCursorShown_;
};

}  // namespace nax
