/*
 * Opens an SDL audio device that calls Fill on SDL's audio thread, and Fill hands the zeroed
 * buffer to the mix callback as 16-bit samples. Lock, Unlock and Pause do nothing while no device
 * is open. Close returns the object to its fresh state, so Open can be called again.
 */
#include "platform/sdl/sdl_audio.h"

#include <cstdio>
#include <cstring>

namespace nax::platform {
namespace {

constexpr Uint16 kBufferFrames = 1024;

}  // namespace

bool SdlAudio::Open(MixCallback mix) {
  // A second Open first releases the device opened before.
  Close();
  // The audio subsystem is started on demand; if it fails, the game plays silently.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "nax: no sound device (%s); playing silently\n", SDL_GetError());
    return false;
  }
  // mix_ is set before the device opens, because Fill may run as soon as the device is unpaused.
  mix_ = std::move(mix);
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kAudioChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "nax: the sound device did not open (%s); playing silently\n",
                 SDL_GetError());
    // On failure mix_ is cleared as well, leaving the object as after Close.
    mix_ = nullptr;
    return false;
  }
  // SDL opens devices paused; unpausing starts the calls to Fill.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mix_ = nullptr;
}

void SdlAudio::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudio::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  // The buffer is cleared first, so with no mixer the device plays silence.
  std::memset(stream, 0, size_t(bytes));
  auto* audio = static_cast<SdlAudio*>(self);
  // Two bytes per sample: 4096 bytes become a span of 2048 samples across all channels.
  if (audio->mix_)
    audio->mix_(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2));
}

}  // namespace nax::platform
