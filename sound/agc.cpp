#include "sound/agc.h"

#include <algorithm>
#include <cmath>

namespace nax {
namespace {

constexpr int kMaxLevel = 32767;
constexpr float kClipLevel = 32760.0f;

// p / 255 of `fullScale`, rounded, as a level the 16-bit output can reach.
int ScaledLevel(int parameter, double fullScale) {
  double level = std::nearbyint(parameter / 255.0 * fullScale);
  return int(std::clamp(level, 0.0, double(kMaxLevel)));
}

int Loudest(std::span<const int16_t> samples) {
  int loudest = 0;
  for (int16_t sample : samples) loudest = std::max(loudest, std::abs(int(sample)));
  return loudest;
}

}  // namespace

// Counts are only ever compared with the hold, so they stop just past it instead of
// running into overflow over hours of silence.
int TAGC::SaturatedCount(int count) const { return std::min(count, hold_ + 1); }

void TAGC::Set(int limit, int silenceThreshold, float rate, float initialGain) {
  limit_ = std::clamp(limit, 0, kMaxLevel);
  silenceThreshold_ = std::clamp(silenceThreshold, 0, kMaxLevel);
  rate_ = rate;
  initialGain_ = initialGain;
  ResetGain();
}

void TAGC::SetFromChannelParameters(int p1, int p2, int p3, int p4) {
  if (p1 == 0 || p2 == 0 || p3 == 0 || p4 == 0) {
    SwitchOff();
    return;
  }
  Set(ScaledLevel(p1, 30000), ScaledLevel(p4, 30000), float(p3) / 1000.0f, float(p2) / 255.0f);
}

void TAGC::SwitchOff() { Set(0, 800, 0.05f, 1.0f); }

void TAGC::ResetGain() {
  gain_ = initialGain_;
  hold_ = kHold;
}

void TAGC::Clear() {
  ResetGain();
  count_ = 0;
  peak_ = 0;
  silenceCount_ = 0;
}

void TAGC::Process(std::span<int16_t> samples) {
  if (!IsOn()) return;
  while (!samples.empty()) {
    const size_t steady = SteadyRun(samples);
    if (steady == 0) {
      samples[0] = ProcessSample(samples[0]);
      samples = samples.subspan(1);
    } else {
      ProcessSteady(samples.first(steady));
      samples = samples.subspan(steady);
    }
  }
}

size_t TAGC::SteadyRun(std::span<const int16_t> samples) const {
  if (count_ >= hold_) return 0;
  samples = samples.first(std::min(samples.size(), size_t(hold_ - count_)));
  // |sample x gain| grows with |sample|, so the loudest sample tells whether any reaches
  // the limit (truncated below the limit is the same as below it).
  const float gain = std::fabs(gain_);
  const float limit = float(limit_);
  if (float(Loudest(samples)) * gain < limit) return samples.size();
  size_t run = 0;
  while (float(std::abs(int(samples[run]))) * gain < limit) ++run;
  return run;
}

// The per-sample rule over samples that neither reach the limit nor end the hold.
void TAGC::ProcessSteady(std::span<int16_t> samples) {
  peak_ = std::max(peak_, int(float(Loudest(samples)) * std::fabs(gain_)));
  count_ += int(samples.size());
  size_t quietTail = 0;
  while (quietTail < samples.size() &&
         std::abs(int(samples[samples.size() - 1 - quietTail])) < silenceThreshold_) {
    ++quietTail;
  }
  silenceCount_ =
      quietTail == samples.size() ? SaturatedCount(silenceCount_ + int(quietTail)) : int(quietTail);
  // Below the limit every product fits 16 bits; the conversion truncates toward zero.
  const float gain = gain_;
  for (int16_t& sample : samples) sample = int16_t(int(float(sample) * gain));
}

int16_t TAGC::ProcessSample(int16_t sample) {
  const float scaled = float(sample) * gain_;
  const float magnitude = std::trunc(std::fabs(scaled));
  silenceCount_ = std::abs(int(sample)) < silenceThreshold_ ? SaturatedCount(silenceCount_ + 1) : 0;

  if (magnitude < float(limit_)) {
    const int level = int(magnitude);
    peak_ = std::max(peak_, level);
    count_ = SaturatedCount(count_ + 1);
    if (count_ > hold_) {
      // A stream with nothing measurable (silent, or all zero) returns toward unity gain
      // rather than being pushed up by limit / peak.
      if (silenceCount_ > hold_ || peak_ == 0) {
        gain_ += rate_ * 10.0f * (1.0f - gain_);
      } else {
        gain_ += float(limit_) / float(peak_) * rate_;
        peak_ = 0;
        count_ = 0;
      }
    }
    return int16_t(std::trunc(scaled));
  }

  gain_ -= rate_ * (magnitude / float(limit_));
  peak_ = 0;
  count_ = 0;
  // A NaN gain fails every comparison and lands on the negative limit, never on a cast.
  if (!(std::fabs(scaled) < kClipLevel)) return int16_t(scaled > 0 ? kClipLevel : -kClipLevel);
  return int16_t(std::trunc(scaled));
}

}  // namespace nax
