// The sound output: 44100 Hz, signed 16-bit stereo, filled by the engine's own mixer
// through one callback. A device that cannot open leaves the game silent, never stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace nax::platform {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;

class AudioDevice {
 public:
  // Fills interleaved frames (left, right, left, ...). Runs with the device locked, on the
  // device's own thread, or in a headless run on the thread that moves the virtual clock.
  using MixCallback = std::function<void(std::span<int16_t> samples)>;

  // A real-time device calls the mixer on its own thread as the hardware plays; a
  // virtual-time one calls it on the thread that moves the virtual clock, exactly as
  // many frames as time passed, so whatever the mixer does inside the call repeats.
  enum class Timing { kRealTime, kVirtualTime };

  virtual ~AudioDevice() = default;
  virtual Timing timing() const = 0;
  // Starts playing through `mix`; false when there is no device (the game stays silent).
  virtual bool Open(MixCallback mix) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Held around engine-side changes to what the callback reads. Re-entrant.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // While paused the callback is not called and silence plays.
  virtual void Pause(bool paused) = 0;
};

class AudioLock {
 public:
  explicit AudioLock(AudioDevice& device) : device_(device) { device_.Lock(); }
  ~AudioLock() { device_.Unlock(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioDevice& device_;
};

}  // namespace nax::platform
