/*
 * Forwards each AnimationSound call to the engine's TSound. Every effect is loaded unforced into
 * volume group 2 and played from position 0. Stream levels are read over both sides.
 */
#include "graphics/objects/animation_sound.h"

#include "sound/sound_channels.h"

namespace nax {
namespace {

constexpr int kEffectGroup = 2;
constexpr int kBothSides = 2;

}  // namespace

void AnimationSoundChannels::LoadEffect(int channel, const WaveSamples& samples,
                                        std::string_view name) {
  sound_.LoadEffectFromMemory(channel, samples, false, kEffectGroup, name);
}

void AnimationSoundChannels::SetVolume(int channel, int volume) {
  sound_.SetEffectVolume(channel, volume);
}

void AnimationSoundChannels::Play(int channel, bool looped) {
  sound_.PlayEffect(channel, looped, 0);
}

void AnimationSoundChannels::Stop(int channel) { sound_.StopEffect(channel); }

double AnimationSoundChannels::StreamLevel(int channel) {
  return sound_.StreamLevel(channel, kBothSides);
}

}  // namespace nax
