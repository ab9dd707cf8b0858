/*
 * Tests the image and sound caches. Each Acquire decodes a given number of bytes from a stream
 * with the decoder chosen by the name's extension. It returns a shared entry for names that match
 * ignoring case, and counts hits. TotalSize reports decoded bytes. An entry goes away once every
 * Acquire has been matched by a Release.
 */
#include <gtest/gtest.h>

#include "graphics/core/image_cache.h"
#include "sound/sound_cache.h"
#include "tests/sound/ogg_fixtures.h"

namespace nax {
namespace {

// A 3 x 2 bitmap file followed by a marker byte.
MemoryStream BitmapFile() {
  // Every pixel of the 3 x 2 image gets the same colour, so any coordinate can be checked.
  TARGB8888 image;
  image.SetSize(3, 2);
  for (int i = 0; i < 6; ++i) image.Pixels()[i] = 0xFF336699;
  MemoryStream stream;
  EXPECT_TRUE(image.SaveBmpToStream(stream));
  stream.WriteU8('|');
  stream.Seek(0);
  return stream;
}

TEST(ImageCache, DecodesOncePerNameAndCountsFourBytesAPixel) {
  TARGB8888Manager cache;
  MemoryStream file = BitmapFile();
  // The length stops before the marker byte, so the decoder must not need it.
  size_t length = file.Size() - 1;
  TARGB8888* first = cache.Acquire(file, length, "Anim_Image_ImgDat0.BMP");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Pixel(2, 1), 0xFF336699u);
  // The stream ends up just past the bytes that were decoded.
  EXPECT_EQ(file.Position(), length);
  file.Seek(0);
  // The same name in another case returns the same entry; hits becomes 2 and TotalSize stays at
  // one image.
  EXPECT_EQ(cache.Acquire(file, length, "anim_image_imgdat0.bmp"), first);
  EXPECT_EQ(cache.TotalSize(), 3u * 2 * 4);
  ASSERT_EQ(cache.Entries().size(), 1u);
  EXPECT_EQ(cache.Entries()[0].hits, 2);

  file.Seek(0);
  EXPECT_EQ(cache.Acquire(file, length, "same bytes.txt"), nullptr);  // no decoder
  // A refused Acquire leaves the stream position unchanged.
  EXPECT_EQ(file.Position(), 0u);
  cache.Release(first);
  // Two Acquire calls need two Release calls before the entry is removed.
  cache.Release(first);
  EXPECT_TRUE(cache.Entries().empty());
}

TEST(SoundCache, DecodesWaveAndOggToFullRateStereo) {
  TWaveDataManager cache;
  MemoryStream wave;
  wave.WriteBytes("RIFF");
  wave.WriteU32(40);
  wave.WriteBytes("WAVEfmt ");
  // Standard fmt fields: chunk size 16, PCM format with 1 channel, 22050 Hz, 44100 bytes a second,
  // block align 2 with 16 bits.
  for (uint32_t field : {16u, 0x00010001u, 22050u, 44100u, 0x00100002u}) wave.WriteU32(field);
  wave.WriteBytes("data");
  wave.WriteU32(4);
  wave.WriteI16(100);
  wave.WriteI16(-100);
  wave.Seek(0);
  const WaveSamples* samples = cache.Acquire(wave, wave.Size(), "Voice.WAV");
  ASSERT_NE(samples, nullptr);
  // Two mono samples at half rate become eight values: each sample is doubled in time and copied
  // to both channels.
  EXPECT_EQ(*samples, (WaveSamples{100, 100, 100, 100, -100, -100, -100, -100}));
  // 8 values of 2 bytes each.
  EXPECT_EQ(cache.TotalSize(), 16u);

  std::unique_ptr<MemoryStream> ogg = test::OggStream({"synth 0.2 sine 440", 44100, 2, {}});
  const WaveSamples* decoded = cache.Acquire(*ogg, ogg->Size(), "music.ogg");
  ASSERT_NE(decoded, nullptr);
  // 0.2 s at 44100 Hz on two channels gives at least 17640 values.
  EXPECT_GE(decoded->size(), size_t(44100 * 0.2) * 2);
  EXPECT_EQ(cache.TotalSize(), 16u + decoded->size() * 2);

  ogg->Seek(0);
  EXPECT_EQ(cache.Acquire(*ogg, ogg->Size(), "music.wav"), nullptr);  // the name decides
  cache.Release(samples);
  cache.Release(decoded);
}

}  // namespace
}  // namespace nax
