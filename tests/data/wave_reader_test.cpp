/*
 * Builds RIFF WAVE files in memory and checks that ReadWaveSamples turns 16-bit PCM, mono or
 * stereo at 44100 or 22050 Hz, into 44100 Hz stereo samples. It also checks that the reader fails
 * on other formats, missing or misordered chunks and broken sizes. Each helper lets a test declare
 * a chunk size that differs from its body, so the reader's handling of padding and truncation
 * shows.
 */
#include "data/wave_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace nax {
namespace {

using Samples = std::vector<int16_t>;

// Defaults describe plain 16-bit stereo PCM at 44100 Hz. `size` may differ from the 16 bytes of
// fields to make the format chunk long or short.
struct Format {
  uint16_t tag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  uint32_t size = 16;  // of the "fmt " chunk
};

// The declared size is written as given, apart from the body, so a test can make it lie about the
// body's length.
void Chunk(MemoryStream& out, std::string_view id, std::string_view body, uint32_t size) {
  out.WriteBytes(id);
  out.WriteU32(size);
  out.WriteBytes(body);
}

// Derives byte rate and block align, e.g. 44100 × 2 × 16 / 8 = 176400 and 4. Resize then sets the
// body to `size`: 18 adds two bytes and 14 cuts off the bits field.
std::string FormatBody(const Format& f) {
  MemoryStream body;
  body.WriteU16(f.tag);
  body.WriteU16(f.channels);
  body.WriteU32(f.rate);
  body.WriteU32(f.rate * f.channels * f.bits / 8);
  body.WriteU16(uint16_t(f.channels * f.bits / 8));
  body.WriteU16(f.bits);
  body.Resize(f.size);
  return std::string(body.View());
}

std::string SampleBytes(const Samples& samples) {
  MemoryStream body;
  for (int16_t sample : samples) body.WriteI16(sample);
  return std::string(body.View());
}

// "RIFF" size "WAVE", then the chunks written by `chunks`.
template <typename Chunks>
MemoryStream WaveFile(Chunks chunks, std::string_view form = "WAVE") {
  MemoryStream body;
  chunks(body);
  MemoryStream file;
  // The RIFF size counts the 4-byte form id plus every chunk.
  Chunk(file, "RIFF", std::string(form) + std::string(body.View()), uint32_t(body.Size() + 4));
  return file;
}

MemoryStream PlainWave(const Format& format, const Samples& samples) {
  return WaveFile([&](MemoryStream& out) {
    std::string fmt = FormatBody(format);
    Chunk(out, "fmt ", fmt, uint32_t(fmt.size()));
    std::string data = SampleBytes(samples);
    Chunk(out, "data", data, uint32_t(data.size()));
  });
}

// Mono copies each sample to both channels, and 22050 Hz repeats each frame once. So mono 22050
// turns each sample into four.
TEST(WaveReader, EveryFormatBecomesFullRateStereo) {
  struct Row {
    const char* what;
    uint16_t channels;
    uint32_t rate;
    Samples expected;
  };
  const Samples input = {1, -2, 3, -4};
  const Row rows[] = {
      {"stereo 44100", 2, 44100, {1, -2, 3, -4}},
      {"mono 44100", 1, 44100, {1, 1, -2, -2, 3, 3, -4, -4}},
      {"stereo 22050", 2, 22050, {1, -2, 1, -2, 3, -4, 3, -4}},
      {"mono 22050", 1, 22050, {1, 1, 1, 1, -2, -2, -2, -2, 3, 3, 3, 3, -4, -4, -4, -4}},
  };
  for (const Row& row : rows) {
    Format format;
    format.channels = row.channels;
    format.rate = row.rate;
    EXPECT_EQ(ReadWaveSamples(PlainWave(format, input)), row.expected) << row.what;
  }
}

// "fact" declares 5 bytes, so the reader skips a padding byte to reach an even boundary. An
// 18-byte format chunk is accepted. Three samples make one and a half stereo frames, and only the
// whole frame is kept.
TEST(WaveReader, SkipsFactAndLongFormatChunks) {
  Format format;
  format.size = 18;
  MemoryStream file = WaveFile([&](MemoryStream& out) {
    Chunk(out, "fact", std::string("\x02\0\0\0\0\0", 6), 5);  // odd: padded to 6
    Chunk(out, "fmt ", FormatBody(format), 18);
    Chunk(out, "data", SampleBytes({5, 6, 7}), 6);  // a half frame at the end is dropped
  });
  EXPECT_EQ(ReadWaveSamples(file), (Samples{5, 6}));
}

// The data chunk declares 1000 bytes but the file holds 10. The reader keeps the two whole frames
// there, dropping the fifth sample.
TEST(WaveReader, ReadsTheWholeFramesOfADataChunkCutShort) {
  MemoryStream file = WaveFile([&](MemoryStream& out) {
    std::string fmt = FormatBody({});
    Chunk(out, "fmt ", fmt, 16);
    Chunk(out, "data", SampleBytes({1, 2, 3, 4, 5}), 1000);
  });
  EXPECT_EQ(ReadWaveSamples(file), (Samples{1, 2, 3, 4}));
}

TEST(WaveReader, RefusesWhatTheEngineCannotPlay) {
  // Starts each row from the default format and changes one field, so each refusal has a single
  // cause.
  auto with = [](auto change) {
    Format format;
    change(format);
    return PlainWave(format, {1, 2});
  };
  struct Row {
    const char* what;
    MemoryStream file;
  };
  const Row rows[] = {
      {"float samples", with([](Format& f) { f.tag = 3; })},
      {"three channels", with([](Format& f) { f.channels = 3; })},
      {"48000 Hz", with([](Format& f) { f.rate = 48000; })},
      {"8-bit samples", with([](Format& f) { f.bits = 8; })},
      {"short format chunk", with([](Format& f) { f.size = 14; })},
      {"not WAVE", WaveFile([](MemoryStream& out) { Chunk(out, "data", "", 0); }, "AVI ")},
      {"a LIST chunk", WaveFile([](MemoryStream& out) {
         Chunk(out, "LIST", "INFO", 4);
         Chunk(out, "fmt ", FormatBody({}), 16);
         Chunk(out, "data", "", 0);
       })},
      {"data before format", WaveFile([](MemoryStream& out) {
         Chunk(out, "data", SampleBytes({1, 2}), 4);
         Chunk(out, "fmt ", FormatBody({}), 16);
       })},
      {"no data chunk",
       WaveFile([](MemoryStream& out) { Chunk(out, "fmt ", FormatBody({}), 16); })},
      {"format chunk longer than the file",
       WaveFile([](MemoryStream& out) { Chunk(out, "fmt ", FormatBody({}), 400); })},
      {"not RIFF", MemoryStream(std::string_view("RIFX\0\0\0\0WAVE", 12))},
      {"empty", MemoryStream()},
  };
  for (const Row& row : rows) EXPECT_FALSE(ReadWaveSamples(row.file)) << row.what;
}

TEST(WaveReader, ReadsFromTheStartWhateverThePosition) {
  // The reader rewinds the stream itself, so a position of 20 left by a previous use does not
  // matter.
  MemoryStream file = PlainWave({}, {9, 8});
  file.Seek(20);
  EXPECT_EQ(ReadWaveSamples(file), (Samples{9, 8}));
}

}  // namespace
}  // namespace nax
