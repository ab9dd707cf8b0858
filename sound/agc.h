// Automatic gain control of one stream: levels a voice or music stream toward a peak just
// under its limit, raising the gain while the stream stays quiet and cutting it at once
// when a sample would pass the limit.
#pragma once

#include <cstdint>
#include <span>

namespace nax {

class TAGC {
 public:
  // Samples between two rises of the gain.
  static constexpr int kHold = 12288;

  // Limit and threshold are kept within 0 .. 32767, so the output stays 16-bit. The gain
  // starts again at `initialGain`.
  void Set(int limit, int silenceThreshold, float rate, float initialGain);
  // A stream channel's parameters p1..p4, 255 = full scale: limit p1/255 x 30000, threshold
  // p4/255 x 30000, rate p3/1000, initial gain p2/255. Any zero switches the control off.
  void SetFromChannelParameters(int p1, int p2, int p3, int p4);
  void SwitchOff();
  void ResetGain();
  // ResetGain and forget the running measurement.
  void Clear();

  // The control acts only while silence is measured below the limit.
  bool IsOn() const { return silenceThreshold_ < limit_; }
  // Levels 16-bit samples in place (left and right alike, as one sequence).
  void Process(std::span<int16_t> samples);

  int Limit() const { return limit_; }
  int SilenceThreshold() const { return silenceThreshold_; }
  float Rate() const { return rate_; }
  float InitialGain() const { return initialGain_; }
  float Gain() const { return gain_; }

 private:
  int16_t ProcessSample(int16_t sample);
  // How many samples from the start leave the gain as it is: none reaches the limit and the
  // hold does not run out.
  size_t SteadyRun(std::span<const int16_t> samples) const;
  void ProcessSteady(std::span<int16_t> samples);
  int SaturatedCount(int count) const;

  int limit_ = 30000;
  int silenceThreshold_ = 800;
  float rate_ = 0.05f;
  float initialGain_ = 1.0f;
  float gain_ = 1.0f;
  int hold_ = kHold;
  int count_ = 0;
  int peak_ = 0;
  int silenceCount_ = 0;
};

}  // namespace nax
