/*
 * Starts SDL, then wires the display, input, event pump and dialogs together through references
 * and through callbacks that capture this. Each frame, BeginFrame pumps real events and then
 * replays the script's events for that frame into the same input. Answers given in dialogs are
 * recorded under the current frame.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "platform/headless/dialogs.h"
#include "platform/input_player.h"
#include "platform/input_recorder.h"
#include "platform/platform_parts.h"
#include "platform/sdl/imgui_dialogs.h"
#include "platform/sdl/native_message_box.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_input.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

using namespace nax::text;

bool StartSdl(std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C ends the program, not a close request
  // Pads keep reporting while the window lacks focus, and the window is not minimised when focus
  // is lost.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A click that focuses the window also reaches the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0) return true;
  if (error)
    *error =
        std::string("cannot open a display (") + SDL_GetError() + "); --headless runs without one";
  return false;
}

class SdlPlatform final : public Platform {
 public:
  SdlPlatform(PlatformParts parts, std::unique_ptr<InputRecorder> recorder, std::ostream& dialogLog)
      : recorder_(std::move(recorder)),
        scripted_(dialogLog),
        player_(std::move(parts.script),
                {.event = [this](const Event& event) { input_->Inject(event); },
                 .answer = [this](const DialogAnswer& answer) { scripted_.QueueAnswer(answer); },
                 .stall = [](const ClockStall&) {}}) {  // real time cannot jump
    files_ = std::move(parts.files);
    fonts_ = std::move(parts.fonts);
    glyphs_ = std::move(parts.glyphs);
    // The event is left in SDL's queue for the next frame's pump.
    clock_ = CreateRealClock(
        [](uint32_t ms) { SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(ms, INT32_MAX))); });
    auto display = std::make_unique<SdlDisplay>(
        fonts_->FileFor("ＭＳ Ｐゴシック"_sj),
        [this](const SDL_Event& event) { pump_->HandleDuringModal(event); });
    auto input = std::make_unique<SdlInput>(*display);
    pump_ = std::make_unique<SdlEventPump>(*display, *input, recorder_.get());
    // The display serves as both Display and ModalUi. Raw pointers are taken before ownership
    // moves into display_.
    modalUi_ = display.get();
    dialogs_ =
        std::make_unique<ImGuiDialogs>(*display, scripted_, ShowNativeMessageBox,
                                       [this](const DialogAnswer& answer) { Record(answer); });
    display_ = std::move(display);
    input_ = std::move(input);
    audio_ = std::make_unique<SdlAudio>();
    clipboard_ = std::make_unique<SdlClipboard>();
  }

  // Every SDL object goes before SDL itself.
  ~SdlPlatform() override {
    clipboard_.reset();
    dialogs_.reset();
    audio_.reset();
    // Input goes before the display because it holds a reference to it.
    input_.reset();
    display_.reset();
    SDL_Quit();
  }

  bool IsHeadless() const override { return false; }

  void BeginFrame(uint64_t frame) override {
    frame_ = frame;
    pump_->PumpAll(frame);
    // Script events for this frame are injected after the real ones.
    player_.ApplyUpTo(frame);
  }

 private:
  void Record(const DialogAnswer& answer) {
    if (recorder_) recorder_->Record({frame_, answer});
  }

  std::unique_ptr<InputRecorder> recorder_;
  HeadlessDialogs scripted_;
  InputPlayer player_;
  std::unique_ptr<SdlEventPump> pump_;
  uint64_t frame_ = 1;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, PlatformParts parts,
                                            std::string* error) {
  std::unique_ptr<InputRecorder> recorder;
  if (options.recordPath) {
    recorder = InputRecorder::Create(*options.recordPath, error);
    // A recording file that cannot be created stops startup before SDL starts.
    if (!recorder) return nullptr;
  }
  if (!StartSdl(error)) return nullptr;
  // Dialog transcripts go to standard error when no log is given.
  std::ostream& dialogLog = options.dialogLog ? *options.dialogLog : std::cerr;
  return std::make_unique<SdlPlatform>(std::move(parts), std::move(recorder), dialogLog);
}

}  // namespace nax::platform
