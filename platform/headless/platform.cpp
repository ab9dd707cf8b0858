/*
 * Builds the headless platform from the shared parts plus a virtual clock, inject-only input, an
 * in-memory display, headless audio and scripted dialogs. An input player replays the script. At
 * each BeginFrame it applies the entries up to that frame, sending events to the input device,
 * dialog answers to the dialog queue and stalls to the virtual clock.
 */
#include "platform/headless/platform.h"

#include <iostream>

#include "platform/headless/audio.h"
#include "platform/headless/dialogs.h"
#include "platform/headless/display.h"
#include "platform/input_player.h"
#include "platform/platform_parts.h"

namespace nax::platform {
namespace {

class HeadlessPlatform final : public Platform {
 public:
  // The player's callbacks reach boxes_, virtualClock_ and input_, which are set only in the
  // constructor body, after player_ has been built.
  HeadlessPlatform(PlatformParts parts, std::unique_ptr<WavWriter> recording,
                   std::ostream& dialogLog)
      : player_(std::move(parts.script),
                {.event = [this](const Event& event) { ApplyEvent(event); },
                 .answer = [this](const DialogAnswer& answer) { boxes_->QueueAnswer(answer); },
                 .stall = [this](const ClockStall& stall) { virtualClock_->Advance(stall.ms); }}) {
    files_ = std::move(parts.files);
    fonts_ = std::move(parts.fonts);
    glyphs_ = std::move(parts.glyphs);
    auto clock = std::make_unique<VirtualClock>();
    virtualClock_ = clock.get();
    clock_ = std::move(clock);
    input_ = std::make_unique<HeadlessInput>();
    auto display = std::make_unique<HeadlessDisplay>();
    headlessDisplay_ = display.get();
    display_ = std::move(display);
    modalUi_ = &noModalUi_;
    // The audio is created after the virtual clock because it listens to that clock from
    // construction on.
    audio_ = std::make_unique<HeadlessAudio>(*virtualClock_, std::move(recording));
    auto boxes = std::make_unique<HeadlessDialogs>(dialogLog);
    boxes_ = boxes.get();
    dialogs_ = std::move(boxes);
    clipboard_ = std::make_unique<MemoryClipboard>();
  }

  bool IsHeadless() const override { return true; }
  void BeginFrame(uint64_t frame) override { player_.ApplyUpTo(frame); }

 private:
  void ApplyEvent(const Event& event) {
    // Focus events also set the display's active flag, so the window state follows the script as
    // well as the input.
    if (event.kind == EventKind::kFocusGained || event.kind == EventKind::kFocusLost) {
      headlessDisplay_->SetActive(event.kind == EventKind::kFocusGained);
    }
    input_->Inject(event);
  }

  VirtualClock* virtualClock_;
  HeadlessDisplay* headlessDisplay_;
  HeadlessDialogs* boxes_;
  NoModalUi noModalUi_;
  InputPlayer player_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options,
                                                 PlatformParts parts, std::string* error) {
  std::unique_ptr<WavWriter> recording;
  // A WAV file that cannot be created fails the whole platform, with `error` passed on to
  // WavWriter::Create.
  if (options.audioOut) {
    recording = WavWriter::Create(*options.audioOut, error);
    if (!recording) return nullptr;
  }
  // Without a dialog log, the log lines go to standard error.
  std::ostream& dialogLog = options.dialogLog ? *options.dialogLog : std::cerr;
  return std::make_unique<HeadlessPlatform>(std::move(parts), std::move(recording), dialogLog);
}

}  // namespace nax::platform
