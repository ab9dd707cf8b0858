/*
 * These tests check GainRamp, which scales interleaved stereo frames by an integer factor built
 * from master volume, group volume and a gain. The gain can fade linearly toward a target over a
 * given time in seconds.
 */
#include "sound/gain_ramp.h"

#include <gtest/gtest.h>

#include <vector>

namespace nax {
namespace {

struct FactorCase {
  const char* name;
  double gain;
  int master, group;
  int16_t in, out;
};

// For example, full volume gives 255 × 255 / 256 = 254, and 10000 × 254 / 256 = 9921.875 truncates
// to 9921. A half group gives 127, so 10000 × 127 / 256 = 4960.
TEST(GainRamp, SamplesScaleByTheIntegerFactorRoundingTowardZero) {
  // F = (master x group div 256) x (gain div 2822400) div 256; sample x F div 256.
  const FactorCase cases[] = {
      {"full volume is 254/256", 1.0, 255, 255, 10000, 9921},
      {"negative rounds toward zero", 1.0, 255, 255, -10000, -9921},
      {"half group", 1.0, 255, 128, 10000, 4960},
      {"silent group", 1.0, 255, 0, 10000, 0},
      {"half gain", 0.5, 255, 255, 10000, 4960},
      {"gain 2 amplifies", 2.0, 255, 255, 10000, 19843},
      {"amplified peaks are held", 2.0, 255, 255, 30000, 32766},
      {"amplified troughs are held", 2.0, 255, 255, -30000, -32766},
  };
  for (const FactorCase& c : cases) {
    GainRamp ramp;
    // A zero-second fade sets the gain at once.
    ramp.Set(0.0, c.gain);
    std::vector<int16_t> frame = {c.in, c.in};
    ramp.Apply(frame, c.master, c.group);
    EXPECT_EQ(frame[0], c.out) << c.name;
    EXPECT_EQ(frame[1], c.out) << c.name;
  }
}

TEST(GainRamp, AFadeStepsEachFrameAndLandsOnItsTarget) {
  GainRamp ramp;
  // A fade's starting point is the current gain, so this first sets 1.0 at once.
  ramp.Set(0.0, 1.0);
  ramp.Set(0.1, 0.0);  // 4410 frames
  std::vector<int16_t> samples(2 * 4410, 10000);
  ramp.Apply(samples, 255, 255);
  EXPECT_LT(samples[2 * 100], samples[0]);
  // Halfway through the fade the gain is about 0.5, giving roughly half of 9921.
  EXPECT_NEAR(samples[2 * 2205], 4960, 60);
  EXPECT_EQ(samples.back(), 0);
  EXPECT_EQ(ramp.Current(), 0.0);
  EXPECT_TRUE(ramp.IsSilent());
}

TEST(GainRamp, ShortFadesJumpAndTargetsAreClamped) {
  GainRamp ramp;
  // A fade this short takes effect at once instead of ramping.
  ramp.Set(0.005, 0.25);
  EXPECT_EQ(ramp.Current(), 0.25);
  // Targets are clamped to the range 0 to 2.
  ramp.Set(0.0, 7.0);
  EXPECT_EQ(ramp.Target(), 2.0);
  ramp.Set(0.0, -1.0);
  EXPECT_EQ(ramp.Target(), 0.0);
}

TEST(GainRamp, AVeryLongFadeStillMoves) {
  GainRamp ramp;
  ramp.Set(0.0, 1.0);
  // Even a 1e9-second fade moves after a single frame, so the per-frame step does not underflow to
  // zero.
  ramp.Set(1e9, 0.5);
  std::vector<int16_t> samples(2, 0);
  ramp.Apply(samples, 255, 255);
  EXPECT_LT(ramp.Current(), 1.0);
}

}  // namespace
}  // namespace nax
