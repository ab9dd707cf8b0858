/*
 * These tests check TAGC, a gain control that scales 16-bit samples and adjusts its gain as it
 * goes. A scaled sample at or over the limit lowers the gain and is clamped to ±32760. A run of
 * kHold + 1 samples under the limit raises the gain toward the limit, or drifts it back toward 1
 * when the input was silent. ReferenceAgc restates that rule one sample at a time, and the bulk
 * test compares it with block processing. The last tests map the four channel parameters onto
 * limit, threshold, rate and gain, and keep output within 16 bits.
 */
#include "sound/agc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace nax {
namespace {

TEST(TAGC, ASampleOverTheLimitPassesAndLowersTheGain) {
  TAGC agc;  // limit 30000, gain 1.0
  std::vector<int16_t> samples = {31000};
  agc.Process(samples);
  EXPECT_EQ(samples[0], 31000);
  // At gain 1.0 the scaled sample 31000 is not under the limit 30000, so it is returned as is. The
  // gain drops by rate × |r| / limit = 0.05 × 31000 / 30000 ≈ 0.0517.
  EXPECT_FLOAT_EQ(agc.Gain(), 1.0f - 0.05f * 31000.0f / 30000.0f);
}

TEST(TAGC, ASampleFarOverTheLimitIsClipped) {
  TAGC agc;
  // The arguments are limit, silence threshold, rate and gain, in the same order as ReferenceAgc's
  // fields. At gain 2.0, 20000 scales to 40000, well past the limit.
  agc.Set(30000, 800, 0.05f, 2.0f);
  std::vector<int16_t> samples = {20000, -20000};
  agc.Process(samples);
  // The clamp stops at ±32760, not at the int16 extremes.
  EXPECT_EQ(samples, (std::vector<int16_t>{32760, -32760}));
}

TEST(TAGC, WhenOffSamplesPassUnchanged) {
  TAGC agc;
  agc.SwitchOff();
  EXPECT_FALSE(agc.IsOn());
  std::vector<int16_t> samples = {31000, -32768, 5};
  agc.Process(samples);
  EXPECT_EQ(samples, (std::vector<int16_t>{31000, -32768, 5}));
}

TEST(TAGC, AQuietStreamRisesToItsLimitWhileASilentOneDriftsBackToOne) {
  TAGC quiet;
  quiet.Set(30000, 800, 0.05f, 1.0f);
  // Each sample scales to 10000, under the limit and above the threshold 800. The count first
  // passes kHold on the last sample, so exactly one raise happens: 30000 / 10000 × 0.05 = +0.15.
  std::vector<int16_t> samples(TAGC::kHold + 1, 10000);
  quiet.Process(samples);
  EXPECT_FLOAT_EQ(quiet.Gain(), 1.0f + 30000.0f / 10000.0f * 0.05f);

  TAGC silent;
  silent.Set(30000, 800, 0.05f, 3.0f);
  // Each input of 100 is below the threshold, so silence passes kHold together with count on the
  // last sample. That takes the drift branch once: 3.0 + 0.5 × (1 − 3) = 2.0.
  std::vector<int16_t> hush(TAGC::kHold + 1, 100);
  silent.Process(hush);
  EXPECT_FLOAT_EQ(silent.Gain(), 3.0f + 0.05f * 10.0f * (1.0f - 3.0f));
}

TEST(TAGC, AllZeroSamplesWithoutSilenceThresholdKeepAFiniteGain) {
  TAGC agc;
  // The peak stays 0, so the reference rule takes the drift branch instead of dividing by the
  // peak. With rate × 10 = 0.5, each drift step after the count passes kHold halves the distance
  // to 1.
  agc.Set(30000, 0, 0.05f, 2.0f);  // nothing counts as silence, and the peak stays 0
  std::vector<int16_t> zeros(3 * TAGC::kHold, 0);
  agc.Process(zeros);
  EXPECT_TRUE(std::isfinite(agc.Gain()));
  EXPECT_LT(std::fabs(agc.Gain() - 1.0f), 0.01f);
}

// The gain control's rule, one sample at a time, as the oracle for the bulk path.
struct ReferenceAgc {
  // The limit and threshold are compared with the scaled result and the raw input respectively.
  int limit, threshold;
  float rate, gain;
  // count is the number of under-limit samples since the last raise or cut, capped at kHold + 1.
  // peak is the largest scaled magnitude among them. silence is the run of consecutive inputs
  // below the threshold.
  int count = 0, peak = 0, silence = 0;

  // The scaled value is truncated toward zero. An under-limit result fits int16 unclamped because
  // |r| < limit.
  int16_t Process(int16_t sample) {
    const float scaled = float(sample) * gain;
    const int r = int(std::trunc(scaled));
    // Silence is judged on the unscaled input, so a raised gain does not hide a quiet passage.
    silence = std::abs(int(sample)) < threshold ? std::min(silence + 1, TAGC::kHold + 1) : 0;
    if (std::abs(r) < limit) {
      peak = std::max(peak, std::abs(r));
      count = std::min(count + 1, TAGC::kHold + 1);
      if (count > TAGC::kHold) {
        // The drift branch does not reset count, so once the count passes kHold, drift repeats on
        // every further sample until a raise or a cut resets it.
        if (silence > TAGC::kHold || peak == 0) {
          gain += rate * 10.0f * (1.0f - gain);
        } else {
          // A raise adds limit / peak × rate, so a quieter peak raises more; for example, 30000 /
          // 10000 × 0.05 = 0.15.
          gain += float(limit) / float(peak) * rate;
          peak = count = 0;
        }
      }
      return int16_t(r);
    }
    // The cut grows with the overshoot, and the reset of count and peak starts a new hold period.
    gain -= rate * (float(std::abs(r)) / float(limit));
    peak = count = 0;
    return int16_t(std::clamp(r, -32760, 32760));
  }
};

// The reference runs over the whole signal first. TAGC then gets the same signal in blocks, so any
// state carried badly between blocks shows up as a differing sample.
TEST(TAGC, BlocksGiveWhatTheRuleGivesSampleBySample) {
  // Quiet music that the control raises until it clips, a silence it drifts back in, and
  // a loud return; processed in blocks of uneven sizes.
  std::vector<int16_t> signal;
  // A linear congruential generator. Its top byte minus 128 adds jitter in −128..127 to every
  // segment.
  uint32_t noise = 1;
  auto wave = [&](int count, int amplitude) {
    for (int i = 0; i < count; ++i) {
      noise = noise * 1664525u + 1013904223u;
      // With amplitude 0 only the jitter remains, which stays under the threshold 500. That
      // segment therefore drives the silence drift.
      signal.push_back(int16_t(amplitude * std::sin(i * 0.05) + int(noise >> 24) - 128));
    }
  };
  wave(200000, 6000);
  wave(40000, 0);
  wave(100000, 20000);
  ReferenceAgc reference{28000, 500, 0.05f, 1.0f};
  std::vector<int16_t> expected;
  for (int16_t sample : signal) expected.push_back(reference.Process(sample));

  TAGC agc;
  agc.Set(28000, 500, 0.05f, 1.0f);
  std::vector<int16_t> processed = signal;
  std::span<int16_t> rest(processed);
  // The block sizes run 1, 8, 57, 400, 2801, 19608, 17213, and so on. The uneven sizes make hold
  // periods and cuts fall at different points within blocks.
  for (size_t size = 1; !rest.empty(); size = size * 7 % 30011 + 1) {
    const size_t block = std::min(size, rest.size());
    agc.Process(rest.first(block));
    rest = rest.subspan(block);
  }
  size_t same = 0;
  while (same < expected.size() && processed[same] == expected[same]) ++same;
  EXPECT_EQ(same, expected.size());
  // Exact float equality holds only if the bulk path does the same float operations in the same
  // order as the reference.
  EXPECT_EQ(agc.Gain(), reference.gain);
  // This guards against a signal that never moved the gain, which would make the comparison empty.
  EXPECT_NE(agc.Gain(), 1.0f);
}

struct ChannelCase {
  const char* name;
  int p1, p2, p3, p4;
  int limit, threshold;
  float rate, initialGain;
  bool on;
};

// The rows show the limit scaling with p1 against 255 (128 gives 30000 × 128 / 255 ≈ 15059), the
// initial gain as p2 / 255, and the rate as p3 / 1000. A zero p3, or a negative p1, switches the
// control off.
TEST(TAGC, ChannelParametersMapToLimitThresholdRateAndGain) {
  const ChannelCase cases[] = {
      {"default control", 255, 255, 50, 7, 30000, 824, 0.05f, 1.0f, true},
      {"half limit", 128, 51, 100, 7, 15059, 824, 0.1f, 0.2f, true},
      {"a zero switches off", 255, 255, 0, 7, 0, 800, 0.05f, 1.0f, false},
      {"limit past 16 bits is held", 1000, 255, 50, 7, 32767, 824, 0.05f, 1.0f, true},
      {"negative limit", -5, 255, 50, 7, 0, 824, 0.05f, 1.0f, false},
  };
  for (const ChannelCase& c : cases) {
    TAGC agc;
    agc.SetFromChannelParameters(c.p1, c.p2, c.p3, c.p4);
    EXPECT_EQ(agc.Limit(), c.limit) << c.name;
    EXPECT_EQ(agc.SilenceThreshold(), c.threshold) << c.name;
    EXPECT_FLOAT_EQ(agc.Rate(), c.rate) << c.name;
    EXPECT_FLOAT_EQ(agc.InitialGain(), c.initialGain) << c.name;
    // The current gain starts at the initial gain.
    EXPECT_FLOAT_EQ(agc.Gain(), c.initialGain) << c.name;
    EXPECT_EQ(agc.IsOn(), c.on) << c.name;
  }
}

TEST(TAGC, LargeParametersStillGiveSixteenBitSamples) {
  TAGC agc;
  // The output is checked by magnitude ≤ 32767, so it must never reach −32768.
  agc.SetFromChannelParameters(100000, 100000, 100000, 1);
  std::vector<int16_t> samples = {32767, -32768, 30000, 1, -1};
  agc.Process(samples);
  for (int16_t s : samples) EXPECT_LE(std::abs(int(s)), 32767);
}

}  // namespace
}  // namespace nax
