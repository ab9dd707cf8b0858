/*
 * These tests check TFFT over its Real and Imag arrays: forward analysis scaling, the round trip
 * Window, Analysis, Synthesis, Unwindow, and Clip to the sample range.
 */
#include "sound/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace nax {
namespace {

// Both arrays are filled over indexes 0 to Size() − 1 from the two callables.
void Fill(TFFT& fft, auto realOf, auto imagOf) {
  for (int i = 0; i < fft.Size(); ++i) {
    fft.Real()[i] = float(realOf(i));
    fft.Imag()[i] = float(imagOf(i));
  }
}

TEST(TFFT, AnalysisFindsACosineOnItsTwoLines) {
  TFFT fft(256);
  Fill(
      fft, [](int i) { return 1000 * std::cos(2 * std::numbers::pi * 5 * i / 256); },
      [](int) { return 0.0; });
  fft.Analysis();
  for (int line = 0; line < 256; ++line) {
    const float expected = line == 5 || line == 251 ? 500.0f : 0.0f;
    EXPECT_NEAR(fft.Real()[line], expected, 0.01) << line;
    EXPECT_NEAR(fft.Imag()[line], 0.0f, 0.01) << line;
  }
}

TEST(TFFT, AnalysisThenSynthesisAndWindowThenUnwindowReturnTheBlock) {
  TFFT fft(256);
  auto left = [](int i) { return 20000 * std::sin(i * 0.37) + 3 * i; };
  auto right = [](int i) { return -15000 * std::cos(i * 1.91) - 2 * i; };
  // The two channels go in as real and imaginary parts, so the round trip must keep them apart.
  Fill(fft, left, right);
  fft.Window();
  fft.Analysis();
  fft.Synthesis();
  fft.Unwindow();
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(fft.Real()[i], left(i), 0.05) << i;
    EXPECT_NEAR(fft.Imag()[i], right(i), 0.05) << i;
  }
}

TEST(TFFT, ClipHoldsTheSampleRangeAndDropsNaN) {
  TFFT fft(8);
  const std::vector<float> in = {40000, -40000, 32767, -32767, NAN, INFINITY, 1.5f, -0.5f};
  // NaN becomes 0 and infinity becomes 32767. The negative bound is −32767, not −32768.
  const std::vector<float> out = {32767, -32767, 32767, -32767, 0, 32767, 1.5f, -0.5f};
  std::copy(in.begin(), in.end(), fft.Real().begin());
  fft.Clip();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fft.Real()[i], out[i]) << i;
}

}  // namespace
}  // namespace nax
