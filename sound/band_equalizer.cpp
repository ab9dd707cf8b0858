/*
 * Applies the equaliser's band gains to sample blocks. SetBand and ShapeBands set targets and
 * per-frame steps. Filter cuts a block into chunks. For each chunk, FilterChunk first moves the
 * bands by the chunk's length, then loads the carried overlap and the new frames into the
 * transform buffer. It saves the next overlap, scales the transform lines by the band gains, and
 * writes the filtered frames back in place.
 */
#include "sound/band_equalizer.h"

#include <algorithm>
#include <cmath>

namespace nax {

// The step is per frame at 44100 frames per second. A one-second fade from 1.0 to 2.0 gives a step
// of about 0.0000227.
void BandEqualizer::SetBand(int band, double fadeSeconds, float gain) {
  if (band < 0 || band >= kBands || !std::isfinite(gain)) return;
  Band& b = bands_[band];
  b.target = gain;
  // Written as a negated test so that a NaN fade time also sets the gain at once.
  if (!(fadeSeconds >= 0.001)) {
    b.current = gain;
    b.step = 0.0f;
  } else {
    b.step = float((gain - b.current) / (fadeSeconds * 44100.0));
  }
}

void BandEqualizer::ShapeBands(std::span<const float> controls, double fadeSeconds) {
  if (controls.size() != 4 && controls.size() != 8) return;
  if (!std::all_of(controls.begin(), controls.end(), [](float v) { return std::isfinite(v); })) {
    return;
  }
  for (int band = 0; band < kBands; ++band) {
    SetBand(band, fadeSeconds, SplineBandGain(controls, band));
  }
}

std::array<float, BandEqualizer::kBands> BandEqualizer::Gains() const {
  std::array<float, kBands> gains;
  std::transform(bands_.begin(), bands_.end(), gains.begin(),
                 [](const Band& b) { return b.current; });
  return gains;
}

bool BandEqualizer::IsActive() const {
  return std::any_of(bands_.begin(), bands_.end(), [](const Band& b) {
    return std::fabs(b.current - 1.0f) + std::fabs(b.target - 1.0f) > 0.01f;
  });
}

void BandEqualizer::Filter(std::span<int16_t> samples) {
  const int frames = int(samples.size() / 2);
  // An odd trailing sample is left alone. Example with 500 frames: three full chunks emit 128 each
  // (start 128, 256, 384), then the last 116 frames are emitted together.
  for (int start = 0; start < frames;) {
    start += FilterChunk(samples.data() + start * 2, std::min(frames - start, kChunkFrames));
  }
}

int BandEqualizer::FilterChunk(int16_t* samples, int frames) {
  // A full chunk keeps 64 frames of look-ahead and emits 128; the block's last chunk
  // pads with its last frame and emits everything.
  const int emitted = frames == kChunkFrames ? kChunkFrames - kOverlapFrames : frames;
  // The bands move by every frame loaded, 192 for a full chunk, not just by the frames emitted.
  MoveBands(frames);
  LoadWork(samples, frames);
  // The next chunk starts at frame `emitted`; it needs the 64 unfiltered frames before it.
  auto real = fft_.Real();
  auto imag = fft_.Imag();
  // Work positions hold input frame p - 64. For a full chunk, positions 128..191 are input frames
  // 64..127, the 64 frames just before the next chunk's start. They are copied before the
  // transform steps reuse the buffer for output.
  std::copy_n(real.begin() + emitted, kOverlapFrames, overlapLeft_.begin());
  std::copy_n(imag.begin() + emitted, kOverlapFrames, overlapRight_.begin());

  fft_.Window();
  fft_.Analysis();
  ApplyLineGains();
  fft_.Synthesis();
  fft_.Unwindow();
  fft_.Clip();
  // The output is read from position 64 on, so the carried overlap frames are never written back.
  for (int i = 0; i < emitted; ++i) {
    samples[i * 2] = int16_t(std::lrint(real[kOverlapFrames + i]));
    samples[i * 2 + 1] = int16_t(std::lrint(imag[kOverlapFrames + i]));
  }
  return emitted;
}

// A band snaps to its target and stops when the move would overshoot. Example: step 0.001 over 192
// frames moves 0.192.
void BandEqualizer::MoveBands(int frames) {
  for (Band& b : bands_) {
    const float move = b.step * float(frames);
    if (std::fabs(b.target - b.current) < std::fabs(move)) {
      b.current = b.target;
      b.step = 0.0f;
    } else {
      b.current += move;
    }
  }
}

void BandEqualizer::LoadWork(const int16_t* samples, int frames) {
  auto real = fft_.Real();
  auto imag = fft_.Imag();
  std::copy(overlapLeft_.begin(), overlapLeft_.end(), real.begin());
  std::copy(overlapRight_.begin(), overlapRight_.end(), imag.begin());
  // Fills the 192 positions after the overlap. A short chunk repeats its last frame; for example,
  // 10 frames fill positions 74..255 with frame 9.
  for (int i = 0; i < kBands - kOverlapFrames; ++i) {
    const int frame = std::min(i, frames - 1);
    real[kOverlapFrames + i] = samples[frame * 2];
    imag[kOverlapFrames + i] = samples[frame * 2 + 1];
  }
}

void BandEqualizer::ApplyLineGains() {
  // Line j carries band 2j and line 255 - j band 2j + 1: lines 0..127 take the even bands
  // rising, lines 255 down to 128 the odd ones.
  auto real = fft_.Real();
  auto imag = fft_.Imag();
  for (int j = 0; j < kBands / 2; ++j) {
    const float even = bands_[2 * j].current;
    const float odd = bands_[2 * j + 1].current;
    real[j] *= even;
    imag[j] *= even;
    real[kBands - 1 - j] *= odd;
    imag[kBands - 1 - j] *= odd;
  }
}

// Maps bands 0..255 onto control positions 0..last. It interpolates between neighbouring controls
// p1 and p2 with Hermite weights: u = 0 gives p1 and u = 1 gives p2. The tangents are differences
// of the outer neighbours, and indices are clamped at the ends. Example with 4 controls: band 128
// gives x = 1.506, k = 1, u = 0.506; band 255 gives exactly the last control.
float SplineBandGain(std::span<const float> controls, int band) {
  const int last = int(controls.size()) - 1;
  const double x = band * double(last) / 255.0;
  const int k = int(std::floor(x));
  const double u = x - k;
  auto at = [&](int i) { return double(controls[std::clamp(i, 0, last)]); };
  const double p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
  double a = p2 - p0;
  double b = p3 - p1;
  // When the segment's ends are equal, the tangents are quartered, so a flat stretch bulges less
  // between its controls.
  if (p1 == p2) {
    a *= 0.25;
    b *= 0.25;
  }
  const double gain = p1 * (u - 1) * (u - 1) * (2 * u + 1) + p2 * u * u * (3 - 2 * u) +
                      u * (1 - u) * (1 - u) * a + u * u * (u - 1) * b;
  return float(std::max(0.0, gain));
}

}  // namespace nax
