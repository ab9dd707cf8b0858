/*
 * Turns a RIFF WAVE file of 16-bit PCM, mono or stereo at 44100 or 22050 Hz, into interleaved
 * stereo samples at 44100 Hz. ReadWaveSamples walks the chunks in order. A fmt chunk fills the
 * format and a fact chunk is skipped. The first data chunk after a format is converted and
 * returned; any other chunk, or data before fmt, gives nothing.
 */
#include "data/wave_reader.h"

#include <algorithm>
#include <string>

namespace nax {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint32_t kFullRate = 44100;
constexpr uint32_t kHalfRate = 22050;
constexpr uint16_t kSampleBits = 16;

struct WaveFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
};

bool ReadFormat(MemoryStream& in, uint32_t chunkSize, WaveFormat& format) {
  size_t end = in.Position() + chunkSize;
  uint16_t tag, blockAlign, bits;
  uint32_t byteRate;
  if (chunkSize < 16 || !in.ReadU16(tag) || !in.ReadU16(format.channels) ||
      !in.ReadU32(format.rate) || !in.ReadU32(byteRate) || !in.ReadU16(blockAlign) ||
      !in.ReadU16(bits)) {
    return false;
  }
  bool supported = tag == kPcmFormat && (format.channels == 1 || format.channels == 2) &&
                   (format.rate == kFullRate || format.rate == kHalfRate) && bits == kSampleBits;
  // Seeking to the chunk end skips any extension bytes past the 16 read.
  return supported && in.Seek(int64_t(end));
}

std::vector<int16_t> ConvertSamples(MemoryStream& in, uint32_t chunkSize,
                                    const WaveFormat& format) {
  size_t frameBytes = size_t(format.channels) * 2;
  // A data chunk longer than the file is cut to what remains, and a trailing partial frame is
  // dropped.
  size_t frames = std::min<size_t>(chunkSize, in.Remaining()) / frameBytes;
  // Half-rate frames are written twice to reach 44100: a 4-byte mono chunk gives 2 frames and 8
  // samples.
  int copies = format.rate == kHalfRate ? 2 : 1;
  std::vector<int16_t> samples;
  samples.reserve(frames * 2 * size_t(copies));
  for (size_t i = 0; i < frames; ++i) {
    int16_t left, right;
    in.ReadI16(left);
    right = left;
    if (format.channels == 2) in.ReadI16(right);
    for (int copy = 0; copy < copies; ++copy) {
      samples.push_back(left);
      samples.push_back(right);
    }
  }
  return samples;
}

// Chunks are padded to an even length, as RIFF lays them out.
bool SkipChunk(MemoryStream& in, uint32_t chunkSize) {
  return in.Skip(size_t(chunkSize) + (chunkSize & 1));
}

}  // namespace

std::optional<std::vector<int16_t>> ReadWaveSamples(const MemoryStream& file) {
  MemoryStream in(file.Bytes());
  std::string id, form;
  uint32_t riffSize;
  if (!in.ReadBytes(id, 4) || id != "RIFF" || !in.ReadU32(riffSize) || !in.ReadBytes(form, 4) ||
      form != "WAVE") {
    return std::nullopt;
  }
  WaveFormat format;
  uint32_t chunkSize;
  while (in.ReadBytes(id, 4) && in.ReadU32(chunkSize)) {
    if (id == "fmt ") {
      if (!ReadFormat(in, chunkSize, format)) return std::nullopt;
      // The pad byte after an odd-sized chunk, as SkipChunk also handles.
      if (chunkSize & 1) in.Skip(1);
    } else if (id == "fact") {
      if (!SkipChunk(in, chunkSize)) return std::nullopt;
    } else if (id == "data" && format.channels != 0) {
      return ConvertSamples(in, chunkSize, format);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace nax
