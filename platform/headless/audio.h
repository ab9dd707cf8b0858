// The sound output of a headless run: no device. The mixer is pulled by the virtual
// clock, exactly 44100 frames per second of virtual time, and what it gives can be kept
// in a WAV file.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/wav_writer.h"

namespace nax::platform {

class HeadlessAudio final : public AudioDevice {
 public:
  // Listens to `clock`; `recording` (may be null) receives every frame of virtual time,
  // silence while the device is closed or paused, so the file lines up with the run.
  HeadlessAudio(VirtualClock& clock, std::unique_ptr<WavWriter> recording);
  ~HeadlessAudio() override;

  Timing timing() const override { return Timing::kVirtualTime; }
  bool Open(MixCallback mix) override;
  bool IsOpen() const override;
  void Close() override;
  void Lock() override { mutex_.lock(); }
  void Unlock() override { mutex_.unlock(); }
  void Pause(bool paused) override;

  // Frames pulled since the clock stood at 0: virtual ms x 44100 / 1000, rounded down.
  uint64_t FramesPulled() const;

 private:
  void Pull(uint64_t toMs);

  mutable std::recursive_mutex mutex_;
  MixCallback mix_;
  bool paused_ = false;
  uint64_t framesPulled_ = 0;
  std::vector<int16_t> buffer_;
  std::unique_ptr<WavWriter> recording_;
};

}  // namespace nax::platform
