// The SDL sound device: 44100 Hz, signed 16-bit stereo, filled by the engine's mixer on
// SDL's audio thread.
#pragma once

#include <SDL.h>

#include "platform/audio.h"

namespace nax::platform {

class SdlAudio final : public AudioDevice {
 public:
  SdlAudio() = default;
  ~SdlAudio() override { Close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  Timing timing() const override { return Timing::kRealTime; }
  bool Open(MixCallback mix) override;
  bool IsOpen() const override { return device_ != 0; }
  void Close() override;
  void Lock() override;
  void Unlock() override;
  void Pause(bool paused) override;

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  MixCallback mix_;
};

}  // namespace nax::platform
