#include "sound/gain_ramp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nax {
namespace {

constexpr int64_t kFactorUnit = 2822400;
// 0.01 of unity.
constexpr int64_t kSilentLevel = GainRamp::kUnity / 100;

// Above 255 the factor amplifies and the result is held inside the 16-bit range.
void ScaleSamples(std::span<int16_t> samples, int factor) {
  if (factor > 255) {
    for (int16_t& sample : samples) {
      sample = int16_t(std::clamp(sample * factor / 256, -32766, 32766));
    }
  } else {
    for (int16_t& sample : samples) sample = int16_t(sample * factor / 256);
  }
}

}  // namespace

void GainRamp::Set(double fadeSeconds, double target) {
  target = target >= 0.0 ? std::min(target, 2.0) : 0.0;  // a NaN target is silence
  target_ = std::llround(target * kUnity);
  if (!(fadeSeconds >= 0.01)) {
    current_ = target_;
    step_ = 0;
    return;
  }
  const int64_t distance = target_ - current_;
  const double frames = fadeSeconds * kFramesPerSecond;
  step_ = int64_t(std::clamp(double(distance) / frames, -double(kUnity), double(kUnity)));
  // A fade too long for one unit per frame still arrives.
  if (step_ == 0 && distance != 0) step_ = distance > 0 ? 1 : -1;
}

bool GainRamp::IsSilent() const { return current_ < kSilentLevel && target_ < kSilentLevel; }

void GainRamp::Advance() {
  if (step_ != 0 && std::llabs(target_ - current_) < std::llabs(step_)) {
    current_ = target_;
    step_ = 0;
  }
  current_ += step_;
}

int GainRamp::Factor(int masterGain, int groupGain) const {
  return masterGain * groupGain / 256 * int(current_ / kFactorUnit) / 256;
}

void GainRamp::Apply(std::span<int16_t> samples, int masterGain, int groupGain) {
  size_t frame = 0;
  const size_t frames = samples.size() / 2;
  for (; frame < frames && step_ != 0; ++frame) {
    Advance();
    ScaleSamples(samples.subspan(frame * 2, 2), Factor(masterGain, groupGain));
  }
  // Once the fade is over the factor holds for the rest of the block.
  ScaleSamples(samples.subspan(frame * 2), Factor(masterGain, groupGain));
}

}  // namespace nax
