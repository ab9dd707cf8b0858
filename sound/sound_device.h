// TVelSD7, the sound device component: sixteen device channels mixed by our own callback
// on the platform's audio device. Channels 0..14 play whole sounds from shared, immutable
// sample blocks; channel 15 is the stream ring, refilled half by half from the stream mixer
// as the play cursor moves on.
//
// Who holds what. The callback runs under the device's AudioLock (the platform takes it)
// and only copies and mixes: it never allocates, takes a decoder's lock or waits. The
// refill belongs to the stream mixer's busy flag (TOggPlayer's mixing lock): it holds it
// for one whole mix and, inside it, each decoder's own lock in turn while that decoder
// fills its half. On a real-time device the refill runs on its own thread and takes the
// AudioLock only afterwards, to copy the finished half into the ring; on a virtual-time
// device it runs inside the callback, at the frame the cursor crosses, so the AudioLock
// is already held. Locks are therefore only ever taken in the order AudioLock, busy flag,
// decoder lock. The main thread changes the effect channels under the AudioLock and
// never calls into the stream mixer or a decoder while it holds it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/wake_signal.h"
#include "sound/ogg_player.h"
#include "sound/wave_data.h"

namespace nax {

class TVelSD7 {
 public:
  static constexpr int kChannelCount = 16;
  static constexpr int kStreamChannel = 15;
  // Amplitude gain in 1/32768: a sample becomes (s x gain + 16384) >> 15.
  static constexpr int kUnityGain = 32768;

  // The next half of the stream (half the ring's samples), or empty for silence.
  using HalfSource = std::function<std::span<const int16_t>()>;

  // `ringBytes` is a multiple of 8, so each half holds whole frames.
  TVelSD7(platform::AudioDevice& device, size_t ringBytes);
  ~TVelSD7();
  TVelSD7(const TVelSD7&) = delete;
  TVelSD7& operator=(const TVelSD7&) = delete;

  // Opens the device and starts the refill; false when there is no device (absent).
  bool Open(HalfSource stream);
  bool IsPresent() const { return present_; }
  // Stops the refill, then the device; the half source is not called again.
  void Shutdown();

  // While disabled the ring is refilled with silence and not heard.
  void EnableStream(bool enabled);
  TOggPlayer::StreamCursor StreamCursor() const;

  // Whole-sound channels 0..14, each sound shared with whoever else holds it. Replacing a
  // channel's sound stops it.
  void SetWave(int channel, std::shared_ptr<const TVelSDWaveData> wave);
  // False (the channel stays stopped) without a sound or when `startFrame` lies past the
  // part that plays: the buffer once, the sound itself looped.
  bool Play(int channel, bool looped, size_t startFrame, int gain);
  void Stop(int channel);
  bool IsPlaying(int channel) const;
  bool IsLooped(int channel) const;
  void SwapChannels(int a, int b);

 private:
  struct Channel {
    std::shared_ptr<const TVelSDWaveData> wave;
    size_t cursor = 0;  // frames
    bool looped = false;
    int gain = kUnityGain;
    std::atomic<bool> playing = false;
  };
  static constexpr size_t kScratchFrames = 1024;

  static bool IsEffectChannel(int channel) { return channel >= 0 && channel < kStreamChannel; }
  void Mix(std::span<int16_t> out);
  size_t FramesToBoundary() const;
  void MixRing(std::span<int32_t> sum, size_t frames) const;
  void MixChannel(Channel& channel, std::span<int32_t> sum);
  void AdvanceRing(size_t frames);
  void RefillIfDue();
  void FillHalf(int half);
  void WakeRefill();
  void RefillLoop();

  platform::AudioDevice& device_;
  bool present_ = false;
  bool inlineRefill_ = false;
  HalfSource stream_;
  std::array<Channel, kStreamChannel> channels_;
  std::vector<int16_t> ring_;
  const size_t ringFrames_;
  std::atomic<size_t> playFrame_ = 0;
  std::atomic<bool> streamEnabled_ = true;
  int refillState_ = 0;  // 0: the second half is due next, 1: the first
  std::array<int32_t, kScratchFrames * 2> scratch_{};
  platform::WakeSignal wake_;
  std::atomic<bool> wakePending_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread refill_;
};

}  // namespace nax
