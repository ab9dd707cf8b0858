/*
 * These tests check TOggData, a Vorbis stream decoder that outputs 44100 Hz stereo blocks through
 * DecodeBlock. It applies a loop table from the stream's comments, a volume ramp and an optional
 * gain control, and reads a millisecond tick clock for heard position and level. FakeClock
 * supplies that clock. OpenDecoder opens a recipe with the gain control switched off, so the
 * expected output is the plain VorbisFrameReader decode scaled by 254/256. The tests cover open
 * failure, stream facts, frame-exact loop seams, endless and plain loops, fades that stop, input
 * formats, clock-based measurement, silence skipping and seeking.
 */
#include "sound/ogg_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "tests/sound/ogg_fixtures.h"
#include "text/encoding.h"

namespace nax {
namespace {

using test::OggRecipe;
using test::OggStream;
using text::operator""_sj;

// This is the stream buffer size in bytes. It is also the decoder's memory use when no file is
// loaded.
constexpr size_t kStreamLength = 131072;

struct FakeClock {
  // The lambda below captures this, so each test declares the clock before the decoder to keep it
  // alive for as long as the decoder.
  std::atomic<uint32_t> now{100000};
  TOggData::TickClock Source() {
    return [this] { return now.load(); };
  }
};

// Every frame of the stream as the reader gives it, without loops or gains.
std::vector<int16_t> StraightDecode(const OggRecipe& recipe) {
  auto reader = VorbisFrameReader::Open(OggStream(recipe));
  // TotalOutputBytes / 2 gives the number of int16 samples, and a single Read must fill them all.
  std::vector<int16_t> all(reader->TotalOutputBytes() / 2);
  EXPECT_EQ(reader->Read(all).status, VorbisFrameReader::Status::kFull);
  return all;
}

// The decoder at full volume (254/256) with the gain control off.
std::vector<int16_t> AtFullVolume(std::vector<int16_t> samples) {
  // Integer division truncates toward zero, matching the decoder's full-volume factor.
  for (int16_t& s : samples) s = int16_t(s * 254 / 256);
  return samples;
}

// Decodes blocks of `blockFrames` until a block reads nothing (at most `maxFrames`).
std::vector<int16_t> PlayOut(TOggData& decoder, size_t blockFrames, size_t maxFrames) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(blockFrames * 2);
  // maxFrames caps the run, so an endless loop still returns.
  while (out.size() / 2 < maxFrames) {
    const size_t bytes = decoder.DecodeBlock(block, 0);
    // DecodeBlock returns bytes written, and 0 marks the end of playback.
    if (bytes == 0) break;
    out.insert(out.end(), block.begin(), block.begin() + bytes / 2);
  }
  return out;
}

std::unique_ptr<TOggData> OpenDecoder(const OggRecipe& recipe, FakeClock& clock) {
  auto decoder = std::make_unique<TOggData>(kStreamLength, clock.Source());
  EXPECT_TRUE(decoder->Open(OggStream(recipe)));
  // All-zero parameters leave the gain control off, as a zero rate does in the AGC channel cases.
  decoder->SetGainControl(0, 0, 0, 0);
  return decoder;
}

void Append(std::vector<int16_t>& out, const std::vector<int16_t>& from, size_t firstFrame,
            size_t endFrame) {
  // Frames are converted to interleaved sample offsets.
  out.insert(out.end(), from.begin() + firstFrame * 2, from.begin() + endFrame * 2);
}

// Counts the first sample index where two decodes part.
size_t FirstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  // The result is a sample index, which callers halve to get a frame.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// A 3 s sweep at 44100 Hz in stereo, with no loop comment.
const OggRecipe kSweep{"synth 3 sine 200-3000 vol 0.5", 44100, 2, {}};

TEST(TOggData, OpenRejectsWhatIsNoVorbisStream) {
  FakeClock clock;
  TOggData decoder(kStreamLength, clock.Source());
  std::string error;
  // The bytes start like an Ogg page but hold no valid stream, so Open must fail with its fixed
  // error text.
  EXPECT_FALSE(
      decoder.Open(std::make_unique<MemoryStream>(std::string_view("OggS not really")), &error));
  EXPECT_EQ(error, "ファイルの読み込みに失敗"_sj);
  EXPECT_EQ(decoder.State(), TOggData::kNotOpen);
  // After the failure only the stream buffer is counted.
  EXPECT_EQ(decoder.MemoryInUse(), kStreamLength);
}

TEST(TOggData, ReadsStreamFactsWithCommentsInShiftJis) {
  const OggRecipe recipe{"synth 0.5 sine 440", 22050, 1, {"TITLE=テスト"}};
  FakeClock clock;
  auto decoder = OpenDecoder(recipe, clock);
  const StreamFacts facts = decoder->Facts();
  EXPECT_EQ(facts.channels, 1);
  EXPECT_EQ(facts.sampleRate, 22050);
  // 0.5 s at 22050 Hz is 11025 samples.
  EXPECT_EQ(facts.totalSamples, 11025);
  EXPECT_NEAR(facts.lengthSeconds, 0.5, 1e-9);
  EXPECT_TRUE(facts.seekable);
  ASSERT_EQ(facts.comments.size(), 1u);
  EXPECT_EQ(facts.comments[0], "TITLE=" + "テスト"_sj);
  // Each 22050 Hz mono sample becomes 2 output frames × 2 channels × 2 bytes = 8 bytes.
  EXPECT_EQ(decoder->TotalOutputBytes(), 11025u * 2 * 4);
  EXPECT_EQ(decoder->State(), TOggData::kStopped);
  // The whole encoded file is counted in memory on top of the buffer.
  EXPECT_EQ(decoder->MemoryInUse(), kStreamLength + test::MakeOgg(recipe).size());
}

struct SeamCase {
  const char* name;
  OggRecipe recipe;
  size_t blockFrames;
  // In output frames.
  size_t loopStart, loopEnd;
  int jumps;
};

// The loop plays straight to its end, then on from its start, without a gap and without
// a repeated frame, and after its last allowed jump plays on to the end of the stream.
TEST(TOggData, LoopSeamsAreExactToTheFrame) {
  // The rows mix buffer-half, odd and block-edge block sizes against one loop each. In the 22050
  // Hz case, 0.25 s × 22050 = 5512.5 rounds to 5513 and 1.01 s gives 22271; both double to output
  // frames.
  const SeamCase cases[] = {
      {"loopsample, limit 2, buffer halves",
       {"synth 3 sine 200-3000 vol 0.5", 44100, 2, {"COMMENT=*loopsample,0,44100,88237,2"}},
       16384,
       44100,
       88237,
       2},
      {"loopsample, limit 2, odd blocks",
       {"synth 3 sine 200-3000 vol 0.5", 44100, 2, {"COMMENT=*loopsample,0,44100,88237,2"}},
       1001,
       44100,
       88237,
       2},
      {"looptime at 22050 Hz mono, odd blocks",
       {"synth 2 sine 200-3000 vol 0.5", 22050, 1, {"COMMENT=*looptime,0,0.25,1.01,1"}},
       777,
       2 * 5513,
       2 * 22271,
       1},
      {"seam on a block edge",
       {"synth 1 sine 300-900 vol 0.5", 44100, 2, {"COMMENT=*loopsample,0,100,4000,1"}},
       1000,
       100,
       4000,
       1},
  };
  for (const SeamCase& c : cases) {
    FakeClock clock;
    auto decoder = OpenDecoder(c.recipe, clock);
    decoder->Play(false);
    const std::vector<int16_t> straight = StraightDecode(c.recipe);
    const size_t total = straight.size() / 2;
    std::vector<int16_t> expected;
    // For 2 jumps: play to the end, repeat the loop once, then play from the loop start to the end
    // of the stream.
    Append(expected, straight, 0, c.loopEnd);
    // Each jump but the last plays the loop once more; after the last the stream plays on.
    for (int i = 1; i < c.jumps; ++i) Append(expected, straight, c.loopStart, c.loopEnd);
    Append(expected, straight, c.loopStart, total);
    expected = AtFullVolume(expected);

    // 10 × total frames bounds a loop that never stops jumping.
    const std::vector<int16_t> played = PlayOut(*decoder, c.blockFrames, 10 * total);
    EXPECT_EQ(played.size(), expected.size()) << c.name;
    // Comparing in frames makes a failure name the first frame where the seam went wrong.
    EXPECT_EQ(FirstDifference(played, expected) / 2, std::min(played.size(), expected.size()) / 2)
        << c.name;
    EXPECT_EQ(decoder->State(), TOggData::kStopped) << c.name;
    EXPECT_EQ(decoder->Position(), 0.0) << c.name;  // rewound at the end
  }
}

TEST(TOggData, AnEndlessLoopKeepsJumpingAndStopRewindsItsCount) {
  // The looptime line has no limit, so the loop is endless.
  const OggRecipe recipe{
      "synth 1 sine 300-900 vol 0.5", 44100, 2, {"COMMENT=*looptime,0,0.25,0.5"}};
  FakeClock clock;
  auto decoder = OpenDecoder(recipe, clock);
  decoder->Play(true);
  const std::vector<int16_t> played = PlayOut(*decoder, 4096, 44100 * 3);
  // Three seconds of a 1 s stream could only come from repeated jumps.
  EXPECT_GE(played.size() / 2, 44100u * 3);
  // An endless loop never plays past its end at 0.5 s.
  EXPECT_LE(decoder->Position(), 0.5);
  EXPECT_EQ(decoder->State(), TOggData::kPlayingLooped);
  decoder->Stop();
  EXPECT_EQ(decoder->Position(), 0.0);
  EXPECT_EQ(decoder->State(), TOggData::kStopped);
}

TEST(TOggData, WithoutLoopEntriesALoopedStreamRestartsAndAOnceStreamEndsInSilence) {
  FakeClock clock;
  const std::vector<int16_t> straight = AtFullVolume(StraightDecode(kSweep));
  const size_t total = straight.size() / 2;

  auto looped = OpenDecoder(kSweep, clock);
  looped->Play(true);
  // Asking for 2 × total frames in blocks of 10000 yields at least two full passes.
  const std::vector<int16_t> twice = PlayOut(*looped, 10000, 2 * total);
  ASSERT_GE(twice.size(), 4 * total);
  // The second pass starts at sample 2 × total and must equal the straight decode, so the restart
  // went back to frame 0.
  EXPECT_TRUE(std::equal(straight.begin(), straight.end(), twice.begin() + 2 * total));

  auto once = OpenDecoder(kSweep, clock);
  once->Play(false);
  // The block is prefilled with 1 and is 500 frames longer than the sound, so the zero fill after
  // the end is visible.
  std::vector<int16_t> block(2 * (total + 500), 1);
  // The return counts only the sound's own bytes, total × 4, even though the whole block is
  // written.
  EXPECT_EQ(once->DecodeBlock(block, 0), total * 4);
  EXPECT_TRUE(
      std::all_of(block.begin() + 2 * total, block.end(), [](int16_t s) { return s == 0; }));
  EXPECT_EQ(once->State(), TOggData::kStopped);
  // Once stopped, a further call returns 0 and zeros the entire block.
  EXPECT_EQ(once->DecodeBlock(block, 0), 0u);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](int16_t s) { return s == 0; }));
}

TEST(TOggData, ALoopedStreamWithoutSamplesEnds) {
  // "trim 0 0" yields a stream with no samples, so a loop must stop instead of spinning on
  // nothing.
  const OggRecipe empty{"trim 0 0", 44100, 2, {}};
  FakeClock clock;
  auto decoder = OpenDecoder(empty, clock);
  ASSERT_EQ(decoder->Facts().totalSamples, 0);
  decoder->Play(true);
  std::vector<int16_t> block(2048);
  EXPECT_EQ(decoder->DecodeBlock(block, 0), 0u);
  EXPECT_EQ(decoder->State(), TOggData::kStopped);
}

TEST(TOggData, AFadeToZeroStopsTheDecoderAtTheNextBlock) {
  FakeClock clock;
  auto decoder = OpenDecoder(kSweep, clock);
  decoder->Play(true);
  // 0.05 s × 44100 = 2205 frames.
  decoder->SetVolume(0.05, 0.0);  // 2205 frames
  std::vector<int16_t> block(2 * 4096);
  // The fading block is still returned at full length, and the decoder stays playing until the
  // next call.
  EXPECT_EQ(decoder->DecodeBlock(block, 0), 4096u * 4);
  EXPECT_EQ(decoder->State(), TOggData::kPlayingLooped);
  EXPECT_TRUE(std::all_of(block.begin() + 2 * 2205, block.end(), [](int16_t s) { return s == 0; }));
  EXPECT_EQ(decoder->DecodeBlock(block, 0), 0u);
  EXPECT_EQ(decoder->State(), TOggData::kStopped);
  EXPECT_EQ(decoder->AudibleState(), TOggData::kPlayingLooped);  // the last block is still heard
}

// The frequency of the left channel, from its rising zero crossings.
double Frequency(const std::vector<int16_t>& samples) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = 2; i < samples.size(); i += 2) {
    if (samples[i - 2] < 0 && samples[i] >= 0) {
      if (crossings++ == 0) first = i / 2;
      last = i / 2;
    }
  }
  return (crossings - 1) * 44100.0 / double(last - first);
}

TEST(TOggData, EveryFormatPlaysAtItsPitchAndLength) {
  // Every format comes out as 44100 Hz stereo, so 1 s is 44100 frames of 2 samples each.
  for (auto [rate, channels] : {std::pair{44100, 2}, {44100, 1}, {22050, 2}, {22050, 1}}) {
    const OggRecipe recipe{"synth 1 sine 1000 vol 0.5", rate, channels, {}};
    FakeClock clock;
    auto decoder = OpenDecoder(recipe, clock);
    decoder->Play(false);
    const std::vector<int16_t> played = PlayOut(*decoder, 3000, 100000);
    SCOPED_TRACE(std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
    EXPECT_EQ(played.size(), 2u * 44100);
    EXPECT_NEAR(Frequency(played), 1000.0, 2.0);
    // Mono input is copied to both sides.
    if (channels == 1) {
      for (size_t i = 0; i < played.size(); i += 2) ASSERT_EQ(played[i], played[i + 1]) << i;
    }
  }
}

TEST(TOggData, AnotherSampleRatePlaysNothing) {
  // 48000 Hz is not one of the rates the decoder plays.
  const OggRecipe recipe{"synth 0.5 sine 1000", 48000, 2, {}};
  FakeClock clock;
  auto decoder = OpenDecoder(recipe, clock);
  decoder->Play(true);
  std::vector<int16_t> block(2048, 1);
  // The decoder stops at once and zero-fills the block instead of playing at the wrong pitch.
  EXPECT_EQ(decoder->DecodeBlock(block, 0), 0u);
  EXPECT_EQ(decoder->State(), TOggData::kStopped);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](int16_t s) { return s == 0; }));
}

TEST(TOggData, LevelAndHeardPositionFollowTheClock) {
  const OggRecipe recipe{"synth 2 sine 1000 vol 0.5", 44100, 2, {}};
  FakeClock clock;
  auto decoder = OpenDecoder(recipe, clock);
  decoder->Play(false);
  decoder->NextHalf(0);
  // After two calls to NextHalf the decoded position covers the whole buffer, while the heard
  // position is still at the start.
  decoder->NextHalf(0);  // two halves: the first one is heard now
  const double buffered = double(kStreamLength) / TOggData::kBytesPerSecond;
  EXPECT_NEAR(decoder->Position(), buffered, 1e-9);
  EXPECT_NEAR(decoder->HeardPosition(), 0.0, 1e-9);
  // Mean |sin| of a half-scale tone, at full volume.
  const double expected = 0.5 * 2 / M_PI * 254 / 256;
  EXPECT_NEAR(decoder->Level(2), expected, expected * 0.05);
  EXPECT_NEAR(decoder->Level(0), expected, expected * 0.05);
  // The clock counts milliseconds, so 100 ticks move the heard position by 0.1 s.
  clock.now += 100;
  EXPECT_NEAR(decoder->HeardPosition(), 0.1, 1e-9);
  EXPECT_NEAR(decoder->Level(1), expected, expected * 0.05);
  clock.now += 1000;  // past the buffer: nothing measured
  EXPECT_EQ(decoder->Level(2), 0.0);
  // The heard position is capped at what has been decoded.
  EXPECT_NEAR(decoder->HeardPosition(), buffered, 1e-9);
}

TEST(TOggData, SkipSilenceStopsOneStepBeforeTheSound) {
  // The tone starts after 1.1 s of leading silence. The decoder settles ahead of that onset, at
  // 1.0 s.
  const OggRecipe recipe{"synth 1 sine 440 vol 0.5 pad 1.1 0", 44100, 2, {}};
  FakeClock clock;
  auto decoder = OpenDecoder(recipe, clock);
  decoder->SkipSilence(100);
  EXPECT_NEAR(decoder->Position(), 1.0, 1e-9);  // sound found at 1.2 s

  const OggRecipe silent{"synth 1 sine 440 vol 0", 44100, 2, {}};
  auto quiet = OpenDecoder(silent, clock);
  quiet->Seek(0.3);
  quiet->SkipSilence(100);
  // On a stream with no sound, SkipSilence goes back to 0 even after a seek.
  EXPECT_EQ(quiet->Position(), 0.0);
}

TEST(TOggData, SeekIsClampedToTheStream) {
  FakeClock clock;
  auto decoder = OpenDecoder(kSweep, clock);
  // Seek clamps its target to the range from 0 to the 3 s length of the sweep.
  decoder->Seek(1.25);
  EXPECT_NEAR(decoder->Position(), 1.25, 1e-9);
  decoder->Seek(99.0);
  EXPECT_NEAR(decoder->Position(), 3.0, 1e-9);
  decoder->Seek(-1.0);
  EXPECT_EQ(decoder->Position(), 0.0);
  // After Close the decoder reports kNotOpen and position 0.
  decoder->Close();
  EXPECT_EQ(decoder->State(), TOggData::kNotOpen);
  EXPECT_EQ(decoder->Position(), 0.0);
}

}  // namespace
}  // namespace nax
