// Turns SDL's events into the engine's: the player's input into the event queue (and the
// session record), window and device changes into window state and their own events.
// While a modal box runs only the latter pass: input belongs to the box.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/events.h"
#include "platform/input_recorder.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"

namespace nax::platform {

class SdlEventPump {
 public:
  // `recorder` may be null.
  SdlEventPump(SdlDisplay& display, SdlInput& input, InputRecorder* recorder)
      : display_(display), input_(input), recorder_(recorder) {}

  // Takes every waiting event; input is recorded under `frame`.
  void PumpAll(uint64_t frame);
  void HandleDuringModal(const SDL_Event& event) { Handle(event, /*modal=*/true); }

 private:
  void Handle(const SDL_Event& event, bool modal);
  std::optional<Event> TranslateInput(const SDL_Event& event) const;
  std::optional<Event> TranslateState(const SDL_Event& event);
  MousePoint ToGame(int windowX, int windowY) const;

  SdlDisplay& display_;
  SdlInput& input_;
  InputRecorder* recorder_;
  uint64_t frame_ = 1;
};

}  // namespace nax::platform
