// The stream decoder's 256-band equaliser: each band gain fades toward its target, and a
// block is filtered in overlapping 256-point transforms (left samples in the real part,
// right samples in the imaginary part), carrying 64 unfiltered frames from block to block.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/fft.h"

namespace nax {

class BandEqualizer {
 public:
  static constexpr int kBands = 256;

  // Moves one band to `gain` over `fadeSeconds` (at once under 0.001 seconds). A band
  // outside 0..255 or a gain that is not a finite number is ignored.
  void SetBand(int band, double fadeSeconds, float gain);
  // Sets every band from a cubic spline through 4 or 8 control gains (1.0 = unchanged),
  // negative results raised to 0; other counts are ignored.
  void ShapeBands(std::span<const float> controls, double fadeSeconds);
  std::array<float, kBands> Gains() const;

  // True while some band or its target is away from 1: only then is a block filtered.
  bool IsActive() const;
  // Filters interleaved stereo samples in place.
  void Filter(std::span<int16_t> samples);

 private:
  static constexpr int kChunkFrames = 192;
  static constexpr int kOverlapFrames = 64;

  struct Band {
    float current = 1.0f;
    float target = 1.0f;
    float step = 0.0f;
  };

  // Filters `frames` frames (at most a chunk) and returns how many it emitted.
  int FilterChunk(int16_t* samples, int frames);
  void MoveBands(int frames);
  void LoadWork(const int16_t* samples, int frames);
  void ApplyLineGains();

  std::array<Band, kBands> bands_{};
  std::array<float, kOverlapFrames> overlapLeft_{};
  std::array<float, kOverlapFrames> overlapRight_{};
  TFFT fft_{kBands};
};

// The spline gain of band `band` (0..255) through `controls` (4 or 8 values).
float SplineBandGain(std::span<const float> controls, int band);

}  // namespace nax
