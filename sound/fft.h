// The stream equaliser's transform: a radix-2 complex FFT working in place on two float
// arrays, with precomputed sine and bit-reversal tables and a raised-cosine window that has
// no zeros, so windowing can be undone after filtering.
#pragma once

#include <span>
#include <vector>

namespace nax {

class TFFT {
 public:
  // `size` is rounded up to a power of two, at least 8.
  explicit TFFT(int size = 256);

  int Size() const { return size_; }
  std::span<float> Real() { return real_; }
  std::span<float> Imag() { return imag_; }

  // Forward transform, scaled by 1/N so that Synthesis() after it returns the input.
  void Analysis();
  // Inverse transform, unscaled.
  void Synthesis();
  void Window();
  void Unwindow();
  // Limits both arrays to the 16-bit sample range (a NaN becomes 0).
  void Clip();

 private:
  void Transform(float sineSign);
  void BuildSineTable();
  void BuildBitReversal();
  void BuildWindow();

  int size_;
  std::vector<float> real_;
  std::vector<float> imag_;
  // sin(2 pi k / N) for k in 0 .. 3N/4 - 1; the cosine of k is entry k + N/4.
  std::vector<float> sine_;
  std::vector<int> bitReversed_;
  std::vector<float> window_;
  std::vector<float> inverseWindow_;
};

}  // namespace nax
