// What a layered animation needs of the sound channels: an effect channel it loads a
// decoded sound onto and plays, and the level of a stream channel for lip-sync.
// `AnimationSoundChannels` serves it from the engine's sound channels.
#pragma once

#include <string_view>

#include "sound/sound_cache.h"

namespace nax {

class AnimationSound {
 public:
  virtual ~AnimationSound() = default;
  // Loads the samples onto the effect channel (not forced, volume group 2) under `name`.
  virtual void LoadEffect(int channel, const WaveSamples& samples, std::string_view name) = 0;
  virtual void SetVolume(int channel, int volume) = 0;
  // Plays from the start, looped or once.
  virtual void Play(int channel, bool looped) = 0;
  virtual void Stop(int channel) = 0;
  // The stream channel's level: the mean of both channels' absolute samples as a fraction
  // of full scale.
  virtual double StreamLevel(int channel) = 0;
};

class TSound;

class AnimationSoundChannels final : public AnimationSound {
 public:
  explicit AnimationSoundChannels(TSound& sound) : sound_(sound) {}
  void LoadEffect(int channel, const WaveSamples& samples, std::string_view name) override;
  void SetVolume(int channel, int volume) override;
  void Play(int channel, bool looped) override;
  void Stop(int channel) override;
  double StreamLevel(int channel) override;

 private:
  TSound& sound_;
};

}  // namespace nax
