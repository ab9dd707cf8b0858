// What the window and the player's devices report, in the order it happened: one queue
// that the backends fill and the engine drains each frame. Input injected by the engine
// (simulated keys, gamepad buttons) goes through the same queue.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace nax::platform {

enum class EventKind {
  kKeyDown,  // key: Windows virtual-key index 0-255
  kKeyUp,
  kMouseMove,  // x, y
  kMouseDown,  // x, y, button
  kMouseUp,
  kWheel,           // wheel: notches, positive away from the player
  kText,            // text: CP932
  kCloseRequested,  // the window's close box; the window stays until the engine closes it
  kFocusGained,
  kFocusLost,
  kMinimised,
  kRestored,
  kFileDropped,     // text: absolute path, CP932
  kGamepadAdded,    // gamepad: index the pad now has
  kGamepadRemoved,  // gamepad: index the pad had
};

enum MouseButton : int { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2 };

// Mouse positions are game-frame pixels: the backend has already undone the window's
// scaling and letterboxing, so they read as if the window were exactly the game's size
// (outside 0..size-1 while the pointer is over the black bars or dragged out).
struct Event {
  EventKind kind;
  int key = 0;
  int x = 0;
  int y = 0;
  int button = kLeftButton;
  int wheel = 0;
  int gamepad = 0;
  std::string text = {};

  bool operator==(const Event&) const = default;
};

// Thread-safe, so that a helper thread may inject events too.
class EventQueue {
 public:
  void Push(Event event);
  std::optional<Event> Poll();
  bool Empty() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Event> events_;
};

}  // namespace nax::platform
