/*
 * Drives TSound end to end through SoundRun, which records the mixed output as WAV on a clock the
 * test advances, with four generated Ogg files put in the game data. The tests cover stream length
 * bounds, seamless looping, group muting, repeatable output, saving and loading every channel,
 * truncated save blocks, recorded fast-forward, fading voices by speaker, stream swaps,
 * out-of-range channels and running without a device. Most of them assert on MeanLevel, the mean
 * absolute sample over a window of the recorded interleaved stereo.
 */
#include "sound/sound_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/sound/sound_run.h"

namespace nax {
namespace {

using test::OggRecipe;
using test::SoundRun;

// 441 Hz: a period is 100 frames, which no ring half (2048 frames) is a multiple of.
const OggRecipe kMusic{
    "synth 2 sine 441 vol 0.5", 44100, 2, {"COMMENT=*loopsample,0,4400,88200,-1"}};
const OggRecipe kVoice{"synth 3 sine 330 vol 0.5", 44100, 2, {}};
const OggRecipe kShortEffect{"synth 1 sine 441 vol 0.5", 44100, 2, {}};
const OggRecipe kLongEffect{"synth 6 sine 300 vol 0.5", 44100, 2, {}};
// Every recipe here runs at this rate; MeanLevel turns seconds into sample indices with it, at two
// samples per frame.
constexpr size_t kFramesPerSecond = 44100;

class ChannelsRun : public SoundRun {
 public:
  ChannelsRun() {
    Put("music.ogg", kMusic);
    Put("voice.ogg", kVoice);
    Put("short.ogg", kShortEffect);
    Put("long.ogg", kLongEffect);
  }
};

double MeanLevel(const std::vector<int16_t>& samples, double fromSeconds, double seconds) {
  const size_t from = size_t(fromSeconds * kFramesPerSecond) * 2;
  const size_t count = size_t(seconds * kFramesPerSecond) * 2;
  EXPECT_LE(from + count, samples.size());
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += std::abs(samples[i]);
  return sum / double(count);
}

TEST(TSound, StreamLengthIsKeptWithinItsBoundsInPairsOfFrames) {
  struct Row {
    int32_t setting;
    size_t bytes;
  };
  const Row rows[] = {
      {1000, 16384}, {-5, 16384}, {131072, 131072}, {20001, 20000}, {1 << 22, 1 << 20}};
  for (const Row& row : rows) EXPECT_EQ(TSound::StreamBytes(row.setting), row.bytes) << row.setting;
}

// The ring's halves follow each other, and the loop jumps back on whole periods, so the
// sine runs on with every period like the one before it: no gap and nothing repeated.
TEST(TSound, ALoopedStreamRunsOnWithoutGapOrRepeat) {
  ChannelsRun run;
  ASSERT_TRUE(run.sound().LoadStream(0, "music.ogg", 0, false, 0));
  run.sound().PlayStream(0, true);
  run.Advance(5000);
  const std::vector<int16_t> played = run.Finish();
  // The first ring half of output is expected to be silent, so the comparisons start after it.
  const size_t start = SoundRun::kRingHalfFrames * 2;
  EXPECT_EQ(std::count(played.begin(), played.begin() + start, 0), ptrdiff_t(start));
  int worst = 0;
  // 200 samples back is 100 frames, one period of the 441 Hz sine, so each sample should nearly
  // match the one a period earlier unless a seam drops or repeats audio.
  for (size_t i = start + 200; i < played.size(); ++i)
    worst = std::max(worst, std::abs(played[i] - played[i - 200]));
  EXPECT_LT(worst, 1500);
  // 4.0 s lies past the end of the two-second file, so loud output there shows the loop kept
  // going.
  EXPECT_GT(MeanLevel(played, 4.0, 0.9), 9000);
}

TEST(TSound, MutedMusicIsSilentWhateverItsVolume) {
  for (bool muted : {false, true}) {
    ChannelsRun run;
    // Only the first of the three group volumes differs between the two runs.
    run.sound().SetPlayerGroupVolumes({muted ? 0 : 255, 255, 255});
    ASSERT_TRUE(run.sound().LoadStream(4, "music.ogg", 0, false, 0));
    run.sound().SetStreamVolume(4, 255, 0);
    run.sound().PlayStream(4, true);
    run.Advance(600);
    // Muting while it plays takes effect at the next half.
    run.sound().SetPlayerGroupVolumes({0, 255, 255});
    run.Advance(600);
    const std::vector<int16_t> played = run.Finish();
    EXPECT_EQ(MeanLevel(played, 0.1, 0.4) == 0, muted);
    // Once muted at 600 ms, both runs are silent from 0.8 s on.
    EXPECT_EQ(MeanLevel(played, 0.8, 0.4), 0);
  }
}

// Mixes fades, a voice, an effect and band gains at uneven times, and returns the raw WAV bytes
// with the header included, so two runs can be compared exactly.
std::string Session() {
  ChannelsRun run;
  TSound& s = run.sound();
  s.LoadStream(0, "music.ogg", 0, false, 0);
  s.SetStreamVolume(0, 0, 0);
  s.SetStreamVolume(0, 200, 700);
  s.PlayStream(0, true);
  run.Advance(330);
  s.PlayVoice(1, "voice.ogg", {3, 180, 250, 0, 40});
  s.LoadEffect(2, "short.ogg", 0, false, 2);
  s.PlayEffect(2, false, 0);
  run.Advance(1234);
  s.SetStreamBandGains(0, std::vector<int32_t>{255, 60, 60, 255}, 300);
  run.Advance(900);
  return run.FinishBytes();
}

TEST(TSound, TheSameRunGivesTheSameSoundByteForByte) {
  const std::string first = Session();
  // A 44-byte header plus at least 2400 ms at 1764 bytes per 10 ms; the session advanced 330 +
  // 1234 + 900 = 2464 ms.
  EXPECT_GT(first.size(), 44u + 2400 * 1764u / 10);
  EXPECT_EQ(first, Session());
}

TEST(TSound, SavingWritesEveryChannelAndLoadingResumesWhatWasPlaying) {
  MemoryStream saved;
  float musicPosition = 0;
  {
    ChannelsRun run;
    TSound& s = run.sound();
    ASSERT_TRUE(s.LoadStream(2, "music.ogg", 0, false, 0));
    s.PlayStream(2, true);
    ASSERT_TRUE(s.PlayVoice(5, "voice.ogg", {9, 255, 0, 0, 0}));
    ASSERT_TRUE(s.LoadEffect(0, "short.ogg", 0, false, 2));
    ASSERT_TRUE(s.LoadEffect(1, "long.ogg", 0, false, 2));
    ASSERT_TRUE(s.LoadEffect(3, "short.ogg", 0, false, 2));
    ASSERT_TRUE(s.LoadEffectFromMemory(4, std::vector<int16_t>(200000, 0x0101), false, 2, "anim"));
    for (int channel : {0, 1, 4}) s.PlayEffect(channel, false, 0);
    s.PlayEffect(3, true, 0);
    run.Advance(300);
    musicPosition = float(s.StreamPositionSeconds(2));
    s.Save(saved);
    EXPECT_EQ(s.EffectState(4), kSoundPlayingOnce);  // a memory sound plays on
  }
  // 25118 is 15 effect records of 274 bytes followed by 16 stream records of 1313 bytes; the block
  // written without a device has the same size.
  ASSERT_EQ(saved.Size(), 25118u);
  // Effect records come first, and each opens with its name's length, so a zero here means no
  // name.
  EXPECT_EQ(saved.Bytes()[4 * kEffectRecordBytes], 0);  // ... and is saved as empty

  ChannelsRun run;
  TSound& s = run.sound();
  saved.Seek(0);
  ASSERT_TRUE(s.Load(saved));
  EXPECT_EQ(s.EffectState(0), kSoundStopped);      // a short one-shot does not restart
  EXPECT_EQ(s.EffectState(1), kSoundPlayingOnce);  // one over five seconds does
  EXPECT_EQ(s.EffectState(3), kSoundLooped);
  EXPECT_EQ(s.EffectState(4), kSoundEmpty);
  EXPECT_EQ(s.StreamState(2), kSoundLooped);
  EXPECT_NEAR(s.StreamPositionSeconds(2), musicPosition, 0.01);
  EXPECT_EQ(s.StreamState(5), kSoundPlayingOnce);
  run.Advance(20);
  s.FadeVoices(9);  // the voice kept its speaker
  s.StopEffect(1);
  s.StopEffect(3);
  run.Advance(3000);
  EXPECT_EQ(s.StreamState(5), kSoundStopped);
  // The music fades in over two seconds.
  const std::vector<int16_t> played = run.Finish();
  EXPECT_LT(MeanLevel(played, 0.1, 0.2), MeanLevel(played, 2.5, 0.4) * 0.3);
  EXPECT_GT(MeanLevel(played, 2.5, 0.4), 9000);
}

TEST(TSound, ABlockCutShortLoadsNothing) {
  ChannelsRun run;
  ASSERT_TRUE(run.sound().LoadEffect(0, "short.ogg", 0, false, 2));
  MemoryStream empty;
  run.sound().Save(empty);
  // Dropping only the last byte makes the final record short, so Load fails and the effect loaded
  // before it stays stopped.
  MemoryStream cut(std::vector<uint8_t>(empty.Bytes().begin(), empty.Bytes().end() - 1));
  EXPECT_FALSE(run.sound().Load(cut));
  EXPECT_EQ(run.sound().EffectState(0), kSoundStopped);
}

TEST(TSound, AfterFastForwardMusicStartedDuringItPlaysAndAVoiceDoesNot) {
  ChannelsRun run;
  TSound& s = run.sound();
  s.BeginRecording();
  EXPECT_TRUE(s.LoadStream(0, "music.ogg", 0, false, 0));
  s.PlayStream(0, true);
  EXPECT_TRUE(s.PlayVoice(1, "voice.ogg", {4, 255, 0, 0, 0}));
  EXPECT_TRUE(s.LoadEffect(0, "short.ogg", 0, false, 0));
  s.PlayEffect(0, true, 0);
  EXPECT_TRUE(s.LoadEffect(1, "short.ogg", 0, false, 2));
  s.PlayEffect(1, true, 0);
  EXPECT_EQ(s.EffectState(0), kSoundEmpty);  // nothing sounds while recording
  EXPECT_EQ(s.StreamState(0), kSoundEmpty);
  run.Advance(500);
  s.ApplyRecorded();
  EXPECT_EQ(s.StreamState(0), kSoundLooped);
  EXPECT_EQ(s.StreamState(1), kSoundStopped);
  EXPECT_FALSE(s.VoicePlaying());
  EXPECT_EQ(s.EffectState(0), kSoundLooped);   // the music group applies its state
  EXPECT_EQ(s.EffectState(1), kSoundStopped);  // the others only load
  EXPECT_EQ(s.EffectVolume(0), 255);
  run.Advance(500);
  const std::vector<int16_t> played = run.Finish();
  // Nothing sounded during the 500 ms of recording; sound starts only after ApplyRecorded.
  EXPECT_EQ(MeanLevel(played, 0.0, 0.5), 0);
  EXPECT_GT(MeanLevel(played, 0.6, 0.3), 9000);
}

TEST(TSound, VoicesPlayOnceAndANewMessageFadesOnlyTheSpeakersVoices) {
  ChannelsRun run;
  TSound& s = run.sound();
  // The first field is the speaker that FadeVoices matches; 200 and 1000 come back as the stream
  // volume and a start position of 1.0 s.
  ASSERT_TRUE(s.PlayVoice(1, "voice.ogg", {7, 200, 1000, 0, 30}));
  ASSERT_TRUE(s.PlayVoice(2, "voice.ogg", {8, 255, 0, 0, 0}));
  EXPECT_FALSE(s.PlayVoice(3, "none.ogg", {8, 255, 0, 0, 0}));
  EXPECT_EQ(s.StreamVolume(1), 200);
  EXPECT_NEAR(s.StreamPositionSeconds(1), 1.0, 0.01);
  EXPECT_EQ(s.StreamState(1), kSoundPlayingOnce);
  run.Advance(100);
  EXPECT_TRUE(s.VoicePlaying());
  // Only speaker 7's voice fades; speaker 8's voice on channel 2 plays on until it is stopped.
  s.FadeVoices(7);
  run.Advance(700);
  EXPECT_EQ(s.StreamState(1), kSoundStopped);
  EXPECT_EQ(s.StreamState(2), kSoundPlayingOnce);
  s.StopStream(2);
  run.Advance(200);
  EXPECT_FALSE(s.VoicePlaying());
}

TEST(TSound, SwappedStreamsExchangeTheirDecoders) {
  ChannelsRun run;
  TSound& s = run.sound();
  ASSERT_TRUE(s.LoadStream(0, "music.ogg", 0, false, 0));
  ASSERT_TRUE(s.LoadStream(1, "voice.ogg", 0, false, 1));
  s.SwapStreams(0, 1);
  // After the swap, channel 0 holds the 3 s voice and channel 1 the 2 s music.
  EXPECT_NEAR(s.StreamLengthSeconds(0), 3.0, 0.01);
  EXPECT_NEAR(s.StreamLengthSeconds(1), 2.0, 0.01);
  s.PlayStream(0, false);
  run.Advance(1000);
  // The swapped decoder still counts as a voice on its new channel, while channel 1 stays stopped.
  EXPECT_TRUE(s.VoicePlaying());
  EXPECT_EQ(s.StreamState(1), kSoundStopped);
}

TEST(TSound, StreamChannelsOutsideTheBankAreIgnoredAndReadNeutral) {
  ChannelsRun run;
  for (int channel : {-1, 16}) {
    EXPECT_FALSE(run.sound().LoadStream(channel, "music.ogg", 0, false, 0));
    run.sound().PlayStream(channel, true);
    EXPECT_EQ(run.sound().StreamState(channel), kSoundEmpty);
    EXPECT_EQ(run.sound().StreamVolume(channel), 255);
    EXPECT_EQ(run.sound().StreamPositionMs(channel), 0);
    EXPECT_EQ(run.sound().StreamLengthSeconds(channel), 0.0);
  }
}

// A device that never opens, so a TSound built on it is not present.
class NoDevice final : public platform::AudioDevice {
 public:
  Timing timing() const override { return Timing::kRealTime; }
  bool Open(MixCallback) override { return false; }
  bool IsOpen() const override { return false; }
  void Close() override {}
  void Lock() override {}
  void Unlock() override {}
  void Pause(bool) override {}
};

TEST(TSound, WithoutADeviceEveryOperationDoesNothing) {
  ChannelsRun run;
  NoDevice device;
  TSound s(
      device, run.data(), [] { return 0u; }, 16384);
  EXPECT_FALSE(s.IsPresent());
  EXPECT_FALSE(s.LoadEffect(0, "short.ogg", 0, false, 2));
  EXPECT_FALSE(s.LoadStream(0, "music.ogg", 0, false, 0));
  EXPECT_FALSE(s.PlayVoice(0, "voice.ogg", {}));
  EXPECT_EQ(s.StreamState(0), kSoundEmpty);
  EXPECT_EQ(s.EffectVolume(0), 255);
  MemoryStream block;
  s.Save(block);
  // Even without a device, Save writes the full-size block and Load accepts it.
  EXPECT_EQ(block.Size(), 25118u);
  block.Seek(0);
  EXPECT_TRUE(s.Load(block));
}

}  // namespace
}  // namespace nax
