#include "sound/sound_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace nax {
namespace {

constexpr size_t kRingBytes = 16384;
constexpr size_t kHalfFrames = kRingBytes / 8;

// A real-time device whose hardware is the test: each Pull is one callback, under the
// device's lock as SDL calls it.
class PulledDevice final : public platform::AudioDevice {
 public:
  Timing timing() const override { return Timing::kRealTime; }
  bool Open(MixCallback mix) override {
    mix_ = std::move(mix);
    return true;
  }
  bool IsOpen() const override { return bool(mix_); }
  void Close() override {}
  void Lock() override { mutex_.lock(); }
  // The refill takes the lock once per half it copies into the ring.
  void Unlock() override {
    mutex_.unlock();
    ++unlocks;
  }
  void Pause(bool) override {}
  std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    std::lock_guard lock(mutex_);
    mix_(out);
    return out;
  }

  std::atomic<int> unlocks = 0;

 private:
  std::recursive_mutex mutex_;
  MixCallback mix_;
};

// The refill thread's work is waited for, never timed.
void WaitFor(const std::atomic<int>& count, int target) {
  for (int i = 0; i < 10000 && count < target; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(count, target);
}

TEST(TVelSD7, ARealTimeDeviceRefillsTheHalfNotPlayingOnItsOwnThread) {
  PulledDevice device;
  TVelSD7 mixer(device, kRingBytes);
  int halves = 0;
  std::vector<int16_t> block(kHalfFrames * 2);
  ASSERT_TRUE(mixer.Open([&] {
    std::fill(block.begin(), block.end(), int16_t(++halves));
    return std::span<const int16_t>(block);
  }));
  WaitFor(device.unlocks, 1);  // the second half, while the first plays
  std::vector<int16_t> heard = device.Pull(kHalfFrames);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
  for (int16_t expected = 1; expected <= 4; ++expected) {
    WaitFor(device.unlocks, expected + 1);
    heard = device.Pull(kHalfFrames);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [&](int16_t s) { return s == expected; }))
        << "half " << expected;
  }
  // Disabled, the ring is not heard, whatever it holds.
  mixer.EnableStream(false);
  heard = device.Pull(kHalfFrames);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
  mixer.Shutdown();
}

}  // namespace
}  // namespace nax
