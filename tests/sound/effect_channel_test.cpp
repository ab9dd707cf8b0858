/*
 * These tests drive TSound's effect channels through SoundRun, which serves synthesised Ogg files
 * by name, advances mixing time and returns the mixed stereo output. Each test loads a channel,
 * sets volume or group, plays it, and compares the output with DecodedEffect samples. Where
 * volumes are set, those samples are first scaled by the gain that AttenuationGain gives for
 * EffectAttenuation. The tests cover restart suppression within 25 ms, gapless loops, start
 * offsets, and reuse against forced reload of a loaded name. They also cover virtual names, forced
 * DirectSound mode, raw memory sounds, channel swaps and out-of-range channels.
 */
#include "sound/effect_channel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sound/attenuation.h"
#include "sound/whole_file_decode.h"
#include "tests/sound/sound_run.h"

namespace nax {
namespace {

using test::DecodedEffect;
using test::OggRecipe;
using test::SoundRun;

// The recipes are synthesis commands rendered at 44100 Hz in stereo, with no comments.
const OggRecipe kBlip{"synth 1 sine 441 vol 0.5", 44100, 2, {}};
const OggRecipe kBuzz{"synth 1 square 220 vol 0.3", 44100, 2, {}};
constexpr int kChannel = 3;
constexpr int kEffectGroup = 2;
// 10 ms at 44100 Hz is 441 frames.
constexpr size_t kFramesPer10Ms = 441;

// This is a Q15 multiply with rounding, where 32768 is unity. For example, 1000 at gain 23225
// gives (23225000 + 16384) >> 15 = 709.
std::vector<int16_t> Scaled(const std::vector<int16_t>& samples, int gain) {
  std::vector<int16_t> scaled;
  for (int16_t s : samples) scaled.push_back(int16_t((s * gain + 16384) >> 15));
  return scaled;
}

// `actual` from sample `from` on matches `expected` from its start, as far as both go.
void ExpectPlayedAt(const std::vector<int16_t>& actual, size_t from,
                    const std::vector<int16_t>& expected) {
  ASSERT_GT(actual.size(), from);
  // Only the overlap is compared, so a shorter expected run or trailing mixer output does not fail
  // the check.
  const size_t count = std::min(actual.size() - from, expected.size());
  for (size_t i = 0; i < count; ++i)
    ASSERT_EQ(actual[from + i], expected[i]) << "sample " << from + i;
}

bool Silent(const std::vector<int16_t>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

// Both names are registered once per run, before any test loads them.
class EffectRun : public SoundRun {
 public:
  EffectRun() {
    Put("blip.ogg", kBlip);
    Put("buzz.ogg", kBuzz);
  }
  TSound& s() { return sound(); }
};

TEST(TDSound, PlaysItsSamplesAtTheGainOfItsVolumeInItsGroup) {
  struct Row {
    const char* what;
    int volume, groupVolume;
  };
  const Row rows[] = {{"full", 255, 255},
                      {"half", 128, 255},
                      {"half group", 255, 128},
                      {"volume 0", 0, 255},
                      {"muted group", 255, 0}};
  // The blip is decoded once and reused for every row, since only the gain changes between rows.
  const std::vector<int16_t> decoded = DecodedEffect(kBlip);
  for (const Row& row : rows) {
    EffectRun run;
    run.s().SetGroupVolume(kEffectGroup, row.groupVolume);
    ASSERT_TRUE(run.s().LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup)) << row.what;
    run.s().SetEffectVolume(kChannel, row.volume);
    run.s().PlayEffect(kChannel, false, 0);
    EXPECT_EQ(run.s().EffectState(kChannel), kSoundPlayingOnce) << row.what;
    // 1500 ms outlasts the 1 s blip, so the channel must have stopped by itself.
    run.Advance(1500);
    EXPECT_EQ(run.s().EffectState(kChannel), kSoundStopped) << row.what;
    const std::vector<int16_t> played = run.Finish();
    const int gain = AttenuationGain(EffectAttenuation(row.volume, row.groupVolume));
    SCOPED_TRACE(row.what);
    ExpectPlayedAt(played, 0, Scaled(decoded, gain));
    // After the blip's own samples the mix must be all zeros.
    EXPECT_TRUE(Silent({played.begin() + decoded.size(), played.end()}));
    // A zero volume or a muted group gives attenuation −10000, whose gain is 0, so nothing at all
    // is heard.
    if (row.volume == 0 || row.groupVolume == 0) EXPECT_TRUE(Silent(played));
  }
}

TEST(TDSound, AStartWithin25MsOfTheLastIsIgnored) {
  const std::vector<int16_t> decoded = DecodedEffect(kBlip);
  // 20 ms falls inside the 25 ms window and 30 ms falls outside it.
  for (int gapMs : {20, 30}) {
    EffectRun run;
    ASSERT_TRUE(run.s().LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
    run.s().PlayEffect(kChannel, false, 0);
    run.Advance(gapMs);
    run.s().PlayEffect(kChannel, false, 0);
    run.Advance(1200);
    const std::vector<int16_t> played = run.Finish();
    SCOPED_TRACE(gapMs);
    if (gapMs < 25) {
      ExpectPlayedAt(played, 0, decoded);
    } else {
      // For 30 ms: 30 / 10 × 441 frames × 2 channels = 2646 samples of the first start, after
      // which the blip starts over.
      const size_t restart = gapMs / 10 * kFramesPer10Ms * 2;
      ExpectPlayedAt(played, 0, {decoded.begin(), decoded.begin() + restart});
      ExpectPlayedAt(played, restart, decoded);
    }
  }
}

// The turn comes after the sound's own frames, not after the silence padding its buffer.
TEST(TDSound, ALoopedEffectTurnsRoundWithoutGapOrRepeat) {
  const TVelSDWaveData wave = *DecodeWholeSound(*test::OggStream(kBlip));
  // The decoded buffer is longer than the sound, so a loop that wrapped at the buffer end would
  // insert silence and fail here.
  ASSERT_GT(wave.BufferFrames(), wave.soundFrames);
  EffectRun run;
  ASSERT_TRUE(run.s().LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
  run.s().PlayEffect(kChannel, true, 0);
  run.Advance(2600);
  EXPECT_EQ(run.s().EffectState(kChannel), kSoundLooped);
  const std::vector<int16_t> played = run.Finish();
  const size_t period = wave.soundFrames * 2;
  // The output must repeat the wave with a period of exactly soundFrames frames. 2600 ms spans
  // more than two turns.
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], wave.samples[i % period]) << i;
}

TEST(TDSound, AStartOffsetSkipsIntoTheSoundAndPastItsEndPlaysNothing) {
  const std::vector<int16_t> decoded = DecodedEffect(kBlip);
  EffectRun run;
  ASSERT_TRUE(run.s().LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
  // 500 ms is 22050 frames into the 1 s blip.
  run.s().PlayEffect(kChannel, false, 500);
  run.Advance(100);
  ASSERT_TRUE(run.s().LoadEffect(4, "blip.ogg", 0, false, kEffectGroup));
  // 5000 ms lies past the end of the blip, so this channel stays stopped and adds nothing to the
  // mix.
  run.s().PlayEffect(4, false, 5000);
  EXPECT_EQ(run.s().EffectState(4), kSoundStopped);
  run.Advance(1000);
  // Only channel 3's tail from 22050 frames on is heard. At volume 255 in a full group the gain is
  // unity, so the samples are compared unscaled.
  ExpectPlayedAt(run.Finish(), 0, {decoded.begin() + 22050 * 2, decoded.end()});
}

TEST(TDSound, LoadingKeepsTheSameNameUnlessForcedAndFailsCleanly) {
  EffectRun run;
  TSound& s = run.s();
  // A missing file fails and leaves the channel empty.
  EXPECT_FALSE(s.LoadEffect(kChannel, "none.ogg", 0, false, kEffectGroup));
  EXPECT_EQ(s.EffectState(kChannel), kSoundEmpty);
  ASSERT_TRUE(s.LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
  s.SetEffectVolume(kChannel, 90);
  s.PlayEffect(kChannel, false, 0);
  // The same name without force keeps the loaded sound, its playback and its volume.
  EXPECT_TRUE(s.LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
  EXPECT_EQ(s.EffectState(kChannel), kSoundPlayingOnce);  // kept, still playing
  EXPECT_EQ(s.EffectVolume(kChannel), 90);
  // Forcing decodes the file again. That stops the channel and puts its volume back to 255.
  EXPECT_TRUE(s.LoadEffect(kChannel, "blip.ogg", 0, true, kEffectGroup));
  EXPECT_EQ(s.EffectState(kChannel), kSoundStopped);  // decoded again
  EXPECT_EQ(s.EffectVolume(kChannel), 255);
  // Not one whole frame: refused, the channel left empty.
  EXPECT_FALSE(s.LoadEffectFromMemory(kChannel, std::vector<int16_t>{0x0201}, true, 2, "m"));
  EXPECT_EQ(s.EffectState(kChannel), kSoundEmpty);
  EXPECT_EQ(s.MemoryInUse(), 16u * 16384u);  // only the stream decoders' buffers
}

// Virtual names stand for content that changes: they load again every time.
TEST(TDSound, AVirtualNameIsAlwaysLoadedAgain) {
  EffectRun run;
  // Only names starting with "$$$" exist, and every load of one returns a fresh blip stream.
  run.data().OnDataExists = [](const std::string& name) { return name.starts_with("$$$"); };
  run.data().OnDataLoad = [](const std::string&) { return test::OggStream(kBlip); };
  ASSERT_TRUE(run.s().LoadEffect(kChannel, "$$$capture", 0, false, kEffectGroup));
  run.s().PlayEffect(kChannel, false, 0);
  ASSERT_TRUE(run.s().LoadEffect(kChannel, "$$$capture", 0, false, kEffectGroup));
  // Stopped means the sound was decoded again although the name matches the one already loaded.
  EXPECT_EQ(run.s().EffectState(kChannel), kSoundStopped);
}

TEST(TDSound, ForcedDirectSoundModeLoadsSilently) {
  EffectRun run;
  // In this mode a load still reports success, but the channel stays empty and the mix stays
  // silent.
  run.s().SetForceDirectSound(true);
  EXPECT_TRUE(run.s().LoadEffect(kChannel, "blip.ogg", 0, false, kEffectGroup));
  run.s().PlayEffect(kChannel, false, 0);
  EXPECT_EQ(run.s().EffectState(kChannel), kSoundEmpty);
  run.Advance(300);
  EXPECT_TRUE(Silent(run.Finish()));
}

TEST(TDSound, MemorySoundsPlayTheirRawSamples) {
  std::vector<int16_t> samples;
  // 4000 samples are 2000 stereo frames of a distinct ramp, so any misplaced frame shows.
  for (int i = 0; i < 4000; ++i) samples.push_back(int16_t(i * 7 - 14000));
  std::vector<int16_t> withHalfFrame = samples;
  withHalfFrame.push_back(1234);  // a left sample without its right one is left out
  EffectRun run;
  ASSERT_TRUE(run.s().LoadEffectFromMemory(kChannel, withHalfFrame, false, kEffectGroup, "anim"));
  // 100 ms is 4410 frames, so the 2000-frame loop wraps more than twice.
  run.s().PlayEffect(kChannel, true, 0);
  run.Advance(100);
  const std::vector<int16_t> played = run.Finish();
  // The period is the 4000 whole-frame samples, so the trailing half frame never appears.
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], samples[i % samples.size()]) << i;
}

TEST(TDSound, SwappedChannelsPlayEachOthersSoundNameAndVolume) {
  EffectRun run;
  TSound& s = run.s();
  ASSERT_TRUE(s.LoadEffect(0, "blip.ogg", 0, false, kEffectGroup));
  ASSERT_TRUE(s.LoadEffect(1, "buzz.ogg", 0, false, kEffectGroup));
  s.SetEffectVolume(0, 100);
  s.SetEffectVolume(1, 200);
  // A swap exchanges the loaded sound together with its name and volume.
  s.SwapEffects(0, 1);
  EXPECT_EQ(s.EffectVolume(0), 200);
  EXPECT_EQ(s.EffectVolume(1), 100);
  // Channel 0 now holds buzz, so loading buzz there is a same-name load that keeps volume 200.
  EXPECT_TRUE(s.LoadEffect(0, "buzz.ogg", 0, false, kEffectGroup));  // its name: kept
  EXPECT_EQ(s.EffectVolume(0), 200);
  s.PlayEffect(0, false, 0);
  run.Advance(1100);
  ExpectPlayedAt(run.Finish(), 0,
                 Scaled(DecodedEffect(kBuzz), AttenuationGain(EffectAttenuation(200, 255))));
}

TEST(TDSound, ChannelsOutsideTheBankAreIgnoredAndReadNeutral) {
  EffectRun run;
  // Index 15 and −1 are rejected by every call; reads of them return volume 255 and kSoundEmpty.
  for (int channel : {-1, 15}) {
    EXPECT_FALSE(run.s().LoadEffect(channel, "blip.ogg", 0, false, kEffectGroup));
    run.s().SetEffectVolume(channel, 3);
    run.s().PlayEffect(channel, true, 0);
    EXPECT_EQ(run.s().EffectVolume(channel), 255);
    EXPECT_EQ(run.s().EffectState(channel), kSoundEmpty);
  }
}

}  // namespace
}  // namespace nax
