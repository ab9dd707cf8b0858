/*
 * Tests DecodeWholeFile on encoded fixtures: the buffer it returns is rounded up to whole blocks,
 * has a smallest size, and is silent only in that rounding, and bytes that are no Vorbis stream
 * fail with the shared load error text.
 */
#include "sound/whole_file_decode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sound/ogg_data.h"
#include "tests/sound/ogg_fixtures.h"

namespace nax {
namespace {

using test::MakeOgg;
using test::OggRecipe;

bool Silent(auto begin, auto end) {
  return std::all_of(begin, end, [](int16_t s) { return s == 0; });
}

TEST(DecodeWholeFile, ASoundAt22050HzFillsItsWholeLength) {
  const OggRecipe recipe{"synth 1.5 sine 800 vol 0.5", 22050, 1, {}};
  const auto samples = DecodeWholeFile(MemoryStream(MakeOgg(recipe)));
  ASSERT_TRUE(samples);
  // The 22050 Hz mono source comes back as 44100 Hz stereo: 1.5 s is 132300 samples or 264600
  // bytes, rounded up to 265216, the next multiple of 1024.
  const size_t soundSamples = 2 * 44100 * 3 / 2;  // 1.5 s of stereo
  EXPECT_EQ(samples->size() * 2, (soundSamples * 2 + 1023) / 1024 * 1024);
  // The last tenth of a second still sounds, and only the rounding is silent.
  EXPECT_FALSE(Silent(samples->begin() + soundSamples - 8820, samples->begin() + soundSamples));
  EXPECT_TRUE(Silent(samples->begin() + soundSamples, samples->end()));
}

TEST(DecodeWholeFile, AShortSoundGetsTheSmallestBuffer) {
  const OggRecipe recipe{"synth 0.01 sine 800", 44100, 2, {}};
  const auto samples = DecodeWholeFile(MemoryStream(MakeOgg(recipe)));
  ASSERT_TRUE(samples);
  // 0.01 s is only 441 frames, yet the buffer holds 32768 bytes, so a short sound is padded to
  // this floor.
  EXPECT_EQ(samples->size() * 2, 32768u);
  EXPECT_FALSE(Silent(samples->begin(), samples->begin() + 441 * 2));
}

TEST(DecodeWholeFile, BytesThatAreNoVorbisStreamFail) {
  std::string error;
  EXPECT_FALSE(DecodeWholeFile(MemoryStream(std::string_view("RIFF....WAVE")), &error));
  EXPECT_EQ(error, OggLoadErrorText());
}

}  // namespace
}  // namespace nax
