/*
 * Mixes fifteen effect channels and the stream ring into the device's output and keeps the ring
 * refilled. Each callback is cut into runs that end at the ring's half-way point and at its wrap.
 * After each run the play cursor advances, and on a real-time device the refill thread is woken at
 * each crossing. The refill fills whichever half is not playing by calling the half source and
 * copying the result in under the AudioLock. On a virtual-time device the refill happens inside
 * the callback instead, at the start of each run. Open must come before any playback; Shutdown
 * joins the refill thread before closing the device.
 */
#include "sound/sound_device.h"

#include <algorithm>

namespace nax {
namespace {

// The refill looks at the cursor at least this often even when no crossing woke it.
constexpr uint32_t kRefillTimeoutMs = 5;

}  // namespace

TVelSD7::TVelSD7(platform::AudioDevice& device, size_t ringBytes)
    : device_(device), ring_(ringBytes / 8 * 4, 0), ringFrames_(ring_.size() / 2) {}

TVelSD7::~TVelSD7() { Shutdown(); }

bool TVelSD7::Open(HalfSource stream) {
  stream_ = std::move(stream);
  inlineRefill_ = device_.timing() == platform::AudioDevice::Timing::kVirtualTime;
  present_ = device_.Open([this](std::span<int16_t> out) { Mix(out); });
  // The thread starts only for an opened real-time device.
  if (present_ && !inlineRefill_) refill_ = std::thread(&TVelSD7::RefillLoop, this);
  return present_;
}

void TVelSD7::Shutdown() {
  if (refill_.joinable()) {
    // The wake lets the thread see `stopping_` without waiting out its timeout, and the join
    // finishes before the device closes.
    stopping_ = true;
    WakeRefill();
    refill_.join();
  }
  if (present_) device_.Close();
}

void TVelSD7::EnableStream(bool enabled) { streamEnabled_ = enabled; }

TOggPlayer::StreamCursor TVelSD7::StreamCursor() const {
  // Bytes, at 4 per stereo frame.
  return {uint32_t(playFrame_ * 4), uint32_t(ringFrames_ * 4)};
}

void TVelSD7::SetWave(int channel, std::shared_ptr<const TVelSDWaveData> wave) {
  if (!IsEffectChannel(channel)) return;
  {
    platform::AudioLock lock(device_);
    Channel& c = channels_[channel];
    c.playing = false;
    c.cursor = 0;
    c.wave.swap(wave);
  }
  // The replaced sound, if this was its last holder, is freed here, outside the lock.
}

bool TVelSD7::Play(int channel, bool looped, size_t startFrame, int gain) {
  if (!IsEffectChannel(channel)) return false;
  platform::AudioLock lock(device_);
  Channel& c = channels_[channel];
  // Cleared before the checks, so a failed Play also stops whatever the channel was playing.
  c.playing = false;
  if (!c.wave) return false;
  // Looped play repeats only soundFrames; play once runs the whole buffer.
  const size_t end = looped ? c.wave->soundFrames : c.wave->BufferFrames();
  if (startFrame >= end) return false;
  c.cursor = startFrame;
  c.looped = looped;
  c.gain = gain;
  c.playing = true;
  return true;
}

void TVelSD7::Stop(int channel) {
  if (!IsEffectChannel(channel)) return;
  platform::AudioLock lock(device_);
  channels_[channel].playing = false;
}

bool TVelSD7::IsPlaying(int channel) const {
  return IsEffectChannel(channel) && channels_[channel].playing;
}

bool TVelSD7::IsLooped(int channel) const {
  return IsEffectChannel(channel) && channels_[channel].looped;
}

void TVelSD7::SwapChannels(int a, int b) {
  if (!IsEffectChannel(a) || !IsEffectChannel(b) || a == b) return;
  platform::AudioLock lock(device_);
  Channel& x = channels_[a];
  Channel& y = channels_[b];
  std::swap(x.wave, y.wave);
  std::swap(x.cursor, y.cursor);
  std::swap(x.looped, y.looped);
  std::swap(x.gain, y.gain);
  const bool playing = x.playing;
  // `playing` is atomic and cannot go through std::swap, so it is moved by explicit load and
  // store.
  x.playing = bool(y.playing);
  y.playing = playing;
}

// The device callback. Cut at every half-way and wrap of the ring, so the refill of a
// virtual-time device happens at the exact frame of the crossing.
void TVelSD7::Mix(std::span<int16_t> out) {
  const size_t frames = out.size() / 2;
  for (size_t done = 0; done < frames;) {
    if (inlineRefill_) RefillIfDue();
    // Example: 4096 ring frames, cursor at 2000 and 1024 frames asked for give min(1024, 48, 1024)
    // = 48, so the next run starts exactly at half-way.
    const size_t run = std::min({frames - done, FramesToBoundary(), kScratchFrames});
    std::span<int32_t> sum(scratch_.data(), run * 2);
    std::fill(sum.begin(), sum.end(), 0);
    if (streamEnabled_) MixRing(sum, run);
    for (Channel& channel : channels_) {
      if (channel.playing) MixChannel(channel, sum);
    }
    std::span<int16_t> target = out.subspan(done * 2, run * 2);
    // The sum of ring and channels saturates to the full 16-bit range.
    for (size_t i = 0; i < sum.size(); ++i) target[i] = int16_t(std::clamp(sum[i], -32768, 32767));
    AdvanceRing(run);
    done += run;
  }
}

size_t TVelSD7::FramesToBoundary() const {
  const size_t half = ringFrames_ / 2;
  const size_t position = playFrame_;
  // Example: half 2048, position 2000 gives 48; position 3000 gives 1096.
  return position < half ? half - position : ringFrames_ - position;
}

void TVelSD7::MixRing(std::span<int32_t> sum, size_t frames) const {
  // Runs never cross a boundary, so reading `frames` frames from the cursor stays inside the ring.
  const int16_t* source = ring_.data() + playFrame_ * 2;
  for (size_t i = 0; i < frames * 2; ++i) sum[i] += source[i];
}

void TVelSD7::MixChannel(Channel& channel, std::span<int32_t> sum) {
  const TVelSDWaveData& wave = *channel.wave;
  const size_t end = channel.looped ? wave.soundFrames : wave.BufferFrames();
  const size_t frames = sum.size() / 2;
  for (size_t filled = 0; filled < frames;) {
    if (channel.cursor >= end) {
      // An empty looped sound would never advance, so it ends the run instead of spinning.
      if (!channel.looped || end == 0) break;
      channel.cursor = 0;
    }
    const size_t take = std::min(frames - filled, end - channel.cursor);
    const int16_t* source = wave.samples.data() + channel.cursor * 2;
    int32_t* target = sum.data() + filled * 2;
    for (size_t i = 0; i < take * 2; ++i)
      target[i] += (int32_t(source[i]) * channel.gain + 16384) >> 15;
    channel.cursor += take;
    filled += take;
  }
  // A sound played once stops itself on reaching its end.
  if (!channel.looped && channel.cursor >= end) channel.playing = false;
}

void TVelSD7::AdvanceRing(size_t frames) {
  size_t position = playFrame_ + frames;
  // Runs end at boundaries, so the position reaches ringFrames_ exactly and wraps to 0.
  if (position >= ringFrames_) position = 0;
  playFrame_ = position;
  if (!inlineRefill_ && (position == 0 || position == ringFrames_ / 2)) WakeRefill();
}

// A wake already pending is enough: the refill reads the cursor when it runs.
void TVelSD7::WakeRefill() {
  // Only the first wake since the thread last cleared the flag signals.
  if (!wakePending_.exchange(true)) wake_.Signal();
}

// The two-state rule: the half the cursor is not in is refilled once per pass.
void TVelSD7::RefillIfDue() {
  const bool inFirstHalf = playFrame_ < ringFrames_ / 2;
  // Initially state 0 with the cursor at 0, so the second half is filled at the first check while
  // the first half plays its initial zeros.
  if (refillState_ == 0 && inFirstHalf) {
    FillHalf(1);
    refillState_ = 1;
  } else if (refillState_ == 1 && !inFirstHalf) {
    FillHalf(0);
    refillState_ = 0;
  }
}

void TVelSD7::FillHalf(int half) {
  std::span<const int16_t> source;
  // Disabled or with no source, the span stays empty and the half becomes silence.
  if (streamEnabled_ && stream_) source = stream_();
  platform::AudioLock lock(device_);
  std::span<int16_t> target = std::span(ring_).subspan(half * ring_.size() / 2, ring_.size() / 2);
  // Any size mismatch, empty included, writes zeros instead of a partial copy.
  if (source.size() == target.size()) {
    std::copy(source.begin(), source.end(), target.begin());
  } else {
    std::fill(target.begin(), target.end(), 0);
  }
}

void TVelSD7::RefillLoop() {
  while (!stopping_) {
    // Clearing the flag after a signal lets the next crossing signal again. A timeout still falls
    // through to the check.
    if (wake_.WaitFor(kRefillTimeoutMs)) wakePending_ = false;
    if (!stopping_) RefillIfDue();
  }
}

}  // namespace nax
