// A headless input device, window and virtual clock with an input state on them, driven
// frame by frame as the frame pump drives it: events are injected, then each frame moves
// the clock, hands the queued events to the input state and updates it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/display.h"
#include "platform/input.h"
#include "services/input_state.h"

namespace nax::testing {

using platform::Event;
using platform::EventKind;

struct InputRig {
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  InputRig() { display.Open(kWidth, kHeight); }

  void Frame(uint64_t ms = 25) {
    clock.Advance(ms);
    while (std::optional<Event> event = device.Events().Poll()) input.HandleEvent(*event);
    input.Update();
  }
  // The window is active from the first frame on, which starts the dead time.
  void PassDeadTime() {
    Frame();
    Frame(TInput::kDeadTimeMs);
  }
  void Key(int key, bool down) {
    device.Inject({.kind = down ? EventKind::kKeyDown : EventKind::kKeyUp, .key = key});
  }
  void Move(int x, int y) { device.Inject({.kind = EventKind::kMouseMove, .x = x, .y = y}); }
  void Button(bool down, int x, int y, int button = platform::kLeftButton) {
    device.Inject({.kind = down ? EventKind::kMouseDown : EventKind::kMouseUp,
                   .x = x,
                   .y = y,
                   .button = button});
  }
  void Wheel(int notches) { device.Inject({.kind = EventKind::kWheel, .wheel = notches}); }
  // What has been injected and not yet handed on.
  std::vector<Event> Queued() {
    std::vector<Event> events;
    while (std::optional<Event> event = device.Events().Poll()) events.push_back(*event);
    return events;
  }

  platform::VirtualClock clock;
  platform::HeadlessInput device;
  platform::HeadlessDisplay display;
  TInput input{device, display, clock};
};

}  // namespace nax::testing
