#include "platform/headless/audio.h"

#include <algorithm>

namespace nax::platform {
namespace {

constexpr uint64_t kFramesPerCall = 4096;

}  // namespace

HeadlessAudio::HeadlessAudio(VirtualClock& clock, std::unique_ptr<WavWriter> recording)
    : recording_(std::move(recording)) {
  Pull(clock.NowMs());
  clock.AddListener([this](uint64_t, uint64_t toMs) { Pull(toMs); });
}

HeadlessAudio::~HeadlessAudio() = default;

bool HeadlessAudio::Open(MixCallback mix) {
  std::lock_guard lock(mutex_);
  mix_ = std::move(mix);
  return true;
}

bool HeadlessAudio::IsOpen() const {
  std::lock_guard lock(mutex_);
  return bool(mix_);
}

void HeadlessAudio::Close() {
  std::lock_guard lock(mutex_);
  mix_ = nullptr;
}

void HeadlessAudio::Pause(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

uint64_t HeadlessAudio::FramesPulled() const {
  std::lock_guard lock(mutex_);
  return framesPulled_;
}

// The target is computed from the total time, never summed per step, so no fraction of a
// frame is ever lost or counted twice.
void HeadlessAudio::Pull(uint64_t toMs) {
  std::lock_guard lock(mutex_);
  uint64_t target = toMs * kAudioSampleRate / 1000;
  while (framesPulled_ < target) {
    uint64_t frames = std::min(target - framesPulled_, kFramesPerCall);
    buffer_.assign(frames * kAudioChannels, 0);
    if (mix_ && !paused_) mix_(buffer_);
    if (recording_) recording_->Write(buffer_);
    framesPulled_ += frames;
  }
}

}  // namespace nax::platform
