#include "sound/band_equalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace nax {
namespace {

// Interleaved stereo: the same tone on both sides, `cycles` periods per 256 frames.
std::vector<int16_t> Tone(int frames, double cycles, double amplitude = 10000) {
  std::vector<int16_t> samples(frames * 2);
  for (int i = 0; i < frames; ++i) {
    const auto value =
        int16_t(std::lrint(amplitude * std::sin(2 * std::numbers::pi * cycles * i / 256)));
    samples[i * 2] = samples[i * 2 + 1] = value;
  }
  return samples;
}

double Rms(const std::vector<int16_t>& samples, size_t fromFrame) {
  double sum = 0;
  for (size_t i = fromFrame * 2; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(samples.size() - fromFrame * 2));
}

TEST(BandEqualizer, FiltersOnlyWhileABandIsAwayFromOne) {
  BandEqualizer eq;
  EXPECT_FALSE(eq.IsActive());
  eq.SetBand(10, 0.0, 1.005f);
  EXPECT_FALSE(eq.IsActive());  // the two differences sum to 0.01, not over it
  eq.SetBand(10, 1.0, 0.5f);    // the target alone moves it away
  EXPECT_TRUE(eq.IsActive());
  eq.SetBand(256, 0.0, 0.0f);
  eq.SetBand(3, 0.0, NAN);
  EXPECT_EQ(eq.Gains()[3], 1.0f);
}

TEST(BandEqualizer, AFlatGainScalesEveryFrameAcrossChunkBoundaries) {
  // 300 frames: a chunk of 192 that emits 128, then one of 172 that emits them all.
  BandEqualizer eq;
  for (int band = 0; band < BandEqualizer::kBands; ++band) eq.SetBand(band, 0.0, 0.5f);
  std::vector<int16_t> block(600);
  for (int i = 0; i < 300; ++i) {
    block[i * 2] = int16_t(i * 97 % 20000 - 10000);
    block[i * 2 + 1] = int16_t(-(i * 31 % 16000));
  }
  std::vector<int16_t> filtered = block;
  eq.Filter(filtered);
  for (size_t i = 0; i < block.size(); ++i) EXPECT_NEAR(filtered[i], block[i] / 2.0, 1.0) << i;
}

TEST(BandEqualizer, CuttingTheBandsOfAToneSilencesItAndSparesOthers) {
  // A tone on line k (with its mirror 256 - k) is carried by bands 2k and 2k - 1.
  BandEqualizer eq;
  for (int band = 30; band <= 90; ++band) eq.SetBand(band, 0.0, 0.0f);
  std::vector<int16_t> cut = Tone(2048, 30);
  std::vector<int16_t> kept = Tone(2048, 80);
  const double cutRms = Rms(cut, 256), keptRms = Rms(kept, 256);
  eq.Filter(cut);
  BandEqualizer other;
  for (int band = 30; band <= 90; ++band) other.SetBand(band, 0.0, 0.0f);
  other.Filter(kept);
  EXPECT_LT(Rms(cut, 256), cutRms * 0.05);
  EXPECT_NEAR(Rms(kept, 256), keptRms, keptRms * 0.05);
}

TEST(BandEqualizer, BandGainsFadeChunkByChunk) {
  BandEqualizer eq;
  eq.SetBand(0, 192.0 * 4 / 44100, 0.0f);  // four full chunks
  std::vector<int16_t> block(2 * 192 * 2, 0);
  eq.Filter(block);  // chunks of 192, 192 and 128 frames, each moving by its own length
  EXPECT_LT(eq.Gains()[0], 1.0f);
  EXPECT_GT(eq.Gains()[0], 0.0f);
  std::vector<int16_t> more(2 * 192 * 8, 0);
  eq.Filter(more);
  EXPECT_EQ(eq.Gains()[0], 0.0f);
}

TEST(SplineBandGain, PassesThroughItsControlsAndNeverGoesNegative) {
  const std::vector<float> four = {2.0f, 1.0f, 0.5f, 0.0f};
  EXPECT_FLOAT_EQ(SplineBandGain(four, 0), 2.0f);
  EXPECT_FLOAT_EQ(SplineBandGain(four, 85), 1.0f);
  EXPECT_FLOAT_EQ(SplineBandGain(four, 170), 0.5f);
  EXPECT_FLOAT_EQ(SplineBandGain(four, 255), 0.0f);
  // Between two equal controls the tangents are taken at a quarter: over 1, 1 with 0 on
  // both sides the curve bulges by u (1 - u) / 4 (a full tangent would give u (1 - u)).
  const std::vector<float> plateau = {0.0f, 1.0f, 1.0f, 0.0f};
  const double u = 127.0 / 85.0 - 1.0;
  EXPECT_NEAR(SplineBandGain(plateau, 127), 1.0 + u * (1.0 - u) / 4.0, 1e-5);
  const std::vector<float> dip = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  for (int band = 0; band < 256; ++band) EXPECT_GE(SplineBandGain(dip, band), 0.0f);

  BandEqualizer eq;
  const std::vector<float> flat = {1.0f, 1.0f, 1.0f, 1.0f};
  eq.ShapeBands(flat, 0.0);
  EXPECT_FALSE(eq.IsActive());
  const std::vector<float> three = {0.0f, 0.0f, 0.0f};
  eq.ShapeBands(three, 0.0);  // neither 4 nor 8 values
  EXPECT_FALSE(eq.IsActive());
}

}  // namespace
}  // namespace nax
