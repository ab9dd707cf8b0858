/*
 * Checks that the sound channels an animation uses pass decoded samples through to the mixer. The
 * test harness stands in for the sound output: it runs the mixer, advances it by milliseconds and
 * returns what was mixed. The tests load an effect into a numbered channel, play it once or
 * looped, then check the mixer's channel state or the samples it produced.
 */
#include "graphics/objects/animation_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/sound/sound_run.h"

namespace nax {
namespace {

// An animation's decoded sound reaches an effect channel whole and is heard there.
TEST(AnimationSoundChannelsTest, DecodedSamplesPlayOnAnEffectChannel) {
  test::SoundRun run;
  AnimationSoundChannels channels(run.sound());
  std::vector<int16_t> samples(2 * 4410);
  // A repeating square wave: two samples of 8000, then two of -8000, over 2 × 4410 samples.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 4 < 2 ? 8000 : -8000);

  channels.LoadEffect(3, samples, "step.ogg");
  channels.SetVolume(3, 255);
  channels.Play(3, false);
  EXPECT_EQ(run.sound().EffectState(3), kSoundPlayingOnce);
  // Stream channel 0 was never loaded, so its level stays at zero while effect channel 3 plays.
  EXPECT_EQ(channels.StreamLevel(0), 0.0) << "an empty stream channel is silent";
  run.Advance(50);
  const std::vector<int16_t> played = run.Finish();
  // A sample above 4000 can only come from the loaded wave at full volume, so this proves the
  // effect reached the mix.
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](int16_t s) { return s > 4000; }));
}

TEST(AnimationSoundChannelsTest, StopEndsTheSound) {
  test::SoundRun run;
  AnimationSoundChannels channels(run.sound());
  channels.LoadEffect(0, std::vector<int16_t>(2 * 441, 100), "tick.ogg");
  // Passing true plays the effect looped, which is why the checks below also rule out
  // kSoundLooped.
  channels.Play(0, true);
  channels.Stop(0);
  // After Stop the mixer reports neither a one-shot nor a looped state for the channel.
  EXPECT_NE(run.sound().EffectState(0), kSoundPlayingOnce);
  EXPECT_NE(run.sound().EffectState(0), kSoundLooped);
}

}  // namespace
}  // namespace nax
