/*
 * Drains SDL's queue and turns each event into at most one engine event. Every event first updates
 * the display (window changes, render resets). Then TranslateState handles gamepad plug-ins and
 * this window's focus and minimise changes, and TranslateInput handles the rest unless a modal box
 * runs. A translated event is recorded under the frame stored by the last PumpAll, then injected
 * into the input queue.
 */
#include "platform/sdl/sdl_event_pump.h"

#include "platform/sdl/sdl_keys.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

// SDL buttons other than left, right and middle give nothing, so their presses and releases are
// dropped.
std::optional<int> ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kLeftButton;
    case SDL_BUTTON_RIGHT:
      return kRightButton;
    case SDL_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return std::nullopt;
  }
}

}  // namespace

// frame_ changes only here, so events handled during a modal box are recorded under the frame of
// the last pump.
void SdlEventPump::PumpAll(uint64_t frame) {
  frame_ = frame;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, /*modal=*/false);
}

void SdlEventPump::Handle(const SDL_Event& event, bool modal) {
  // The display takes window changes before anything is translated, so a resize is in effect for
  // every later pointer event of the same pump.
  if (event.type == SDL_WINDOWEVENT) display_.HandleWindowEvent(event.window);
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    display_.HandleRenderReset(event.type == SDL_RENDER_DEVICE_RESET);
  }
  std::optional<Event> translated = TranslateState(event);
  // A close request counts as input here, so during a modal box closing the window gives no engine
  // event.
  if (!translated && !modal) translated = TranslateInput(event);
  // SDL allocates the dropped path. It is freed after TranslateInput has copied it, and also when
  // no event results, as in a modal box.
  if (event.type == SDL_DROPFILE) SDL_free(event.drop.file);
  if (!translated) return;
  if (recorder_) recorder_->Record({frame_, *translated});
  input_.Inject(*translated);
}

MousePoint SdlEventPump::ToGame(int windowX, int windowY) const {
  return display_.PointerBox().WindowToGame({windowX, windowY});
}

std::optional<Event> SdlEventPump::TranslateInput(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::optional<int> key = VirtualKeyOf(event.key.keysym);
      // Auto-repeats are dropped, so a held key gives one kKeyDown and one kKeyUp.
      if (!key || event.key.repeat) return std::nullopt;
      return Event{.kind = event.type == SDL_KEYDOWN ? EventKind::kKeyDown : EventKind::kKeyUp,
                   .key = *key};
    }
    case SDL_TEXTINPUT:
      return Event{.kind = EventKind::kText, .text = text::Utf8ToCp932(event.text.text)};
    case SDL_MOUSEMOTION: {
      MousePoint at = ToGame(event.motion.x, event.motion.y);
      return Event{.kind = EventKind::kMouseMove, .x = at.x, .y = at.y};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      std::optional<int> button = ButtonOf(event.button.button);
      if (!button) return std::nullopt;
      MousePoint at = ToGame(event.button.x, event.button.y);
      EventKind kind =
          event.type == SDL_MOUSEBUTTONDOWN ? EventKind::kMouseDown : EventKind::kMouseUp;
      return Event{.kind = kind, .x = at.x, .y = at.y, .button = *button};
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports y inverted, so the sign is turned back: y = 2 with FLIPPED gives
      // -2 notches. Scrolls with y = 0, such as purely horizontal ones, are dropped.
      int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches == 0) return std::nullopt;
      return Event{.kind = EventKind::kWheel, .wheel = notches};
    }
    case SDL_DROPFILE:
      return Event{.kind = EventKind::kFileDropped, .text = text::Utf8ToCp932(event.drop.file)};
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE || !display_.OwnsWindowEvent(event.window))
        return std::nullopt;
      return Event{.kind = EventKind::kCloseRequested};
    default:
      return std::nullopt;
  }
}

std::optional<Event> SdlEventPump::TranslateState(const SDL_Event& event) {
  if (event.type == SDL_JOYDEVICEADDED) {
    // SDL's which is a device index for additions but an instance id for removals, matching what
    // AddGamepad and RemoveGamepad take.
    int index = input_.AddGamepad(event.jdevice.which);
    if (index < 0) return std::nullopt;
    return Event{.kind = EventKind::kGamepadAdded, .gamepad = index};
  }
  if (event.type == SDL_JOYDEVICEREMOVED) {
    int index = input_.RemoveGamepad(event.jdevice.which);
    if (index < 0) return std::nullopt;
    return Event{.kind = EventKind::kGamepadRemoved, .gamepad = index};
  }
  // Window events of any other window give nothing.
  if (event.type != SDL_WINDOWEVENT || !display_.OwnsWindowEvent(event.window)) return std::nullopt;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return Event{.kind = EventKind::kFocusGained};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Event{.kind = EventKind::kFocusLost};
    case SDL_WINDOWEVENT_MINIMIZED:
      return Event{.kind = EventKind::kMinimised};
    case SDL_WINDOWEVENT_RESTORED:
      return Event{.kind = EventKind::kRestored};
    default:
      return std::nullopt;
  }
}

}  // namespace nax::platform
