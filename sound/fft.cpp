/*
 * Builds its lookup tables once in the constructor, then works in place on the shared real and
 * imaginary arrays that the caller fills through Real() and Imag(). Every method reads and writes
 * those same two arrays, so the order of calls carries all state between them. Analysis followed
 * by Synthesis gives back the input, and so does Window followed by Unwindow.
 */
#include "sound/fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace nax {

TFFT::TFFT(int size)
    : size_(int(std::bit_ceil(unsigned(std::max(size, 8))))), real_(size_), imag_(size_) {
  BuildSineTable();
  BuildBitReversal();
  BuildWindow();
}

void TFFT::BuildSineTable() {
  const int quarter = size_ / 4;
  const int eighth = size_ / 8;
  sine_.assign(3 * quarter, 0.0f);
  // One angle step at a time up to N/8; the cosines of the same angles give N/8 .. N/4.
  const double step = 2 * std::numbers::pi / size_;
  const double stepCos = std::cos(step);
  const double stepSin = std::sin(step);
  double s = 0.0;
  double c = 1.0;
  for (int k = 1; k < eighth; ++k) {
    // Rotates (cos, sin) by one step each pass, in double. Entry k gets sin(k step), and entry N/4
    // - k gets cos(k step), which equals sin((N/4 - k) step).
    std::tie(s, c) = std::pair(s * stepCos + c * stepSin, c * stepCos - s * stepSin);
    sine_[k] = float(s);
    sine_[quarter - k] = float(c);
  }
  // The value at N/8 is the square root of one half, written directly instead of computed.
  sine_[eighth] = 0.70710677f;
  sine_[quarter] = 1.0f;
  // Uses sin(pi - x) = sin(x) to fill entries N/4 + 1 .. N/2; entry N/2 comes from entry 0, which
  // is 0.
  for (int k = 1; k <= quarter; ++k) sine_[quarter + k] = sine_[quarter - k];
  // Uses sin(x + pi) = -sin(x) to fill entries N/2 .. 3N/4 - 1.
  for (int k = 0; k < quarter; ++k) sine_[2 * quarter + k] = -sine_[k];
}

void TFFT::BuildBitReversal() {
  bitReversed_.resize(size_);
  // Counts in reversed bit order by adding one at the top bit and carrying downward; for N = 8 it
  // gives 0, 4, 2, 6, 1, 5, 3, 7.
  int reversed = 0;
  for (int i = 0; i < size_; ++i) {
    bitReversed_[i] = reversed;
    int bit = size_ / 2;
    while (bit > 0 && bit <= reversed) {
      reversed -= bit;
      bit /= 2;
    }
    reversed += bit;
  }
}

void TFFT::BuildWindow() {
  window_.resize(size_);
  inverseWindow_.resize(size_);
  for (int i = 0; i < size_; ++i) {
    // The angle runs from -pi/2 at i = 0 to just under pi/2. The window therefore goes from 0.5 up
    // to 1 at N/2, never reaches zero, and its inverse is at most 2.
    window_[i] = float(0.5 + 0.5 * std::cos((i - size_ / 2) * 3.14159265 / size_));
    inverseWindow_[i] = 1.0f / window_[i];
  }
}

void TFFT::Transform(float sineSign) {
  for (int i = 0; i < size_; ++i) {
    int j = bitReversed_[i];
    // Swapping only when i < j exchanges each pair once; a second swap would undo the first.
    if (i < j) {
      std::swap(real_[i], real_[j]);
      std::swap(imag_[i], imag_[j]);
    }
  }
  const int quarter = size_ / 4;
  for (int span = 1; span < size_; span *= 2) {
    // j times the stride stays below N/2, so the cosine index (plus N/4) stays inside the 3N/4
    // table.
    const int twiddleStride = size_ / (2 * span);
    for (int j = 0; j < span; ++j) {
      // sineSign turns the twiddle the opposite way, so Synthesis undoes the rotation that
      // Analysis applies.
      const float sine = sineSign * sine_[j * twiddleStride];
      const float cosine = sine_[j * twiddleStride + quarter];
      for (int i = j; i < size_; i += 2 * span) {
        const int k = i + span;
        const float t = real_[k] * cosine + imag_[k] * sine;
        const float u = imag_[k] * cosine - real_[k] * sine;
        real_[k] = real_[i] - t;
        real_[i] += t;
        imag_[k] = imag_[i] - u;
        imag_[i] += u;
      }
    }
  }
}

void TFFT::Analysis() {
  Transform(-1.0f);
  const float scale = 1.0f / float(size_);
  for (int i = 0; i < size_; ++i) {
    real_[i] *= scale;
    imag_[i] *= scale;
  }
}

void TFFT::Synthesis() { Transform(1.0f); }

void TFFT::Window() {
  for (int i = 0; i < size_; ++i) {
    real_[i] *= window_[i];
    imag_[i] *= window_[i];
  }
}

void TFFT::Unwindow() {
  for (int i = 0; i < size_; ++i) {
    real_[i] *= inverseWindow_[i];
    imag_[i] *= inverseWindow_[i];
  }
}

void TFFT::Clip() {
  auto clip = [](float& value) {
    // std::clamp returns a NaN unchanged, so the NaN is zeroed first.
    if (std::isnan(value)) value = 0.0f;
    value = std::clamp(value, -32767.0f, 32767.0f);
  };
  std::for_each(real_.begin(), real_.end(), clip);
  std::for_each(imag_.begin(), imag_.end(), clip);
}

}  // namespace nax
