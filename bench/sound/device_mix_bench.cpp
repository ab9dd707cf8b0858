// The sound device's callback mixing fifteen looping effects at a gain plus the stream
// ring, against a plain saturating sum of sixteen 16-bit buffers, both for one second of
// sound (44100 frames) per iteration, in callbacks of 1024 frames. Target: at most twice
// the plain sum.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/attenuation.h"
#include "sound/sound_device.h"

namespace nax {
namespace {

constexpr size_t kSecondFrames = 44100;
constexpr size_t kCallbackFrames = 1024;
constexpr size_t kRingBytes = 131072;
constexpr int kEffects = 15;

// Keeps the callback for the benchmark to call; a virtual-time device, so the ring's
// refill runs inside it as on the headless device.
class CapturedDevice final : public platform::AudioDevice {
 public:
  Timing timing() const override { return Timing::kVirtualTime; }
  bool Open(MixCallback mix) override {
    mix_ = std::move(mix);
    return true;
  }
  bool IsOpen() const override { return bool(mix_); }
  void Close() override { mix_ = nullptr; }
  void Lock() override {}
  void Unlock() override {}
  void Pause(bool) override {}
  void Pull(std::span<int16_t> out) { mix_(out); }

 private:
  MixCallback mix_;
};

// A second of a busy, non-repeating waveform per channel.
std::vector<int16_t> Noise(uint32_t seed, size_t frames) {
  std::vector<int16_t> samples(frames * 2);
  uint32_t x = seed;
  for (int16_t& s : samples) {
    x = x * 1664525u + 1013904223u;
    s = int16_t(x >> 17) - 16384;
  }
  return samples;
}

void DeviceCallback(benchmark::State& state) {
  CapturedDevice device;
  TVelSD7 mixer(device, kRingBytes);
  const std::vector<int16_t> half = Noise(99, kRingBytes / 8);
  mixer.Open([&half] { return std::span<const int16_t>(half); });
  const int gain = AttenuationGain(EffectAttenuation(128, 255));
  for (int channel = 0; channel < kEffects; ++channel) {
    auto wave = std::make_shared<TVelSDWaveData>();
    wave->samples = Noise(uint32_t(channel) + 1, kSecondFrames - 37 * size_t(channel));
    wave->soundFrames = wave->BufferFrames();
    mixer.SetWave(channel, wave);
    mixer.Play(channel, true, 0, gain);
  }
  std::vector<int16_t> out(kCallbackFrames * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < kSecondFrames; done += kCallbackFrames) {
      device.Pull(std::span(out).first(std::min(kCallbackFrames, kSecondFrames - done) * 2));
      benchmark::DoNotOptimize(out.data());
    }
  }
  mixer.Shutdown();
}

void PlainSaturatingSum(benchmark::State& state) {
  std::array<std::vector<int16_t>, kEffects + 1> sources;
  for (size_t i = 0; i < sources.size(); ++i) sources[i] = Noise(uint32_t(i) + 1, kSecondFrames);
  std::vector<int16_t> out(kCallbackFrames * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < kSecondFrames; done += kCallbackFrames) {
      const size_t count = std::min(kCallbackFrames, kSecondFrames - done) * 2;
      for (size_t i = 0; i < count; ++i) {
        int32_t sum = 0;
        for (const auto& source : sources) sum += source[done * 2 + i];
        out[i] = int16_t(std::clamp(sum, -32768, 32767));
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}

BENCHMARK(DeviceCallback)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSaturatingSum)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
