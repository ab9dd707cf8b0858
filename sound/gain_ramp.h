// The volume of one stream decoder: a gain from 0 to 2 in fixed point that moves toward
// its target by a fixed step per frame (a fade), applied together with the 8-bit master
// and group gains as one integer factor per frame.
#pragma once

#include <cstdint>
#include <span>

namespace nax {

class GainRamp {
 public:
  // 1.0 in the ramp's fixed point: 2822400 x 256.
  static constexpr int64_t kUnity = 722534400;
  static constexpr int kFramesPerSecond = 44100;

  // Starts a fade to `target` (clamped to 0 .. 2) over `fadeSeconds`; under 0.01 seconds
  // the gain jumps there.
  void Set(double fadeSeconds, double target);
  double Current() const { return double(current_) / kUnity; }
  double Target() const { return double(target_) / kUnity; }
  // True when both the gain and its target are below 0.01: a faded-out stream.
  bool IsSilent() const;

  // Scales interleaved stereo samples in place, advancing the fade one step per frame.
  void Apply(std::span<int16_t> samples, int masterGain, int groupGain);

 private:
  void Advance();
  int Factor(int masterGain, int groupGain) const;

  int64_t current_ = kUnity;
  int64_t target_ = kUnity;
  int64_t step_ = 0;
};

}  // namespace nax
