/*
 * Streams PCM samples into a file behind a 44-byte header, which is first written with zero sizes.
 * The destructor seeks back, rewrites the header with the byte count that Write has built up, then
 * closes the file. Create is the only way to build a writer, and it reports a failed open through
 * `error`.
 */
#include "platform/wav_writer.h"

#include <algorithm>
#include <vector>

#include "platform/audio.h"

namespace nax::platform {
namespace {

constexpr uint32_t kHeaderBytes = 44;
// Two bytes per 16-bit sample, times the channel count.
constexpr uint16_t kBytesPerFrame = kAudioChannels * 2;
// The size fields are 32-bit: a longer recording keeps its samples but its header says less.
constexpr uint64_t kLargestData = 0xFFFFFFFFu - kHeaderBytes;

// Low byte first, the little-endian order that RIFF fields use.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, uint16_t(value));
  PutU16(out, uint16_t(value >> 16));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  // Copies the four letters and leaves out the literal's terminating zero.
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::filesystem::path& path,
                                             std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = "cannot write the sound file " + path.native();
    return nullptr;
  }
  std::unique_ptr<WavWriter> writer(new WavWriter(file));
  writer->WriteHeader(0);
  return writer;
}

WavWriter::~WavWriter() {
  std::fseek(file_, 0, SEEK_SET);
  // The cap keeps the RIFF size field, which is data plus 36, within 32 bits.
  WriteHeader(uint32_t(std::min(dataBytes_, kLargestData)));
  std::fclose(file_);
}

void WavWriter::WriteHeader(uint32_t dataBytes) {
  std::vector<uint8_t> header;
  PutTag(header, "RIFF");
  // The RIFF size counts everything after its own tag and size field: the 36 remaining header
  // bytes plus the data.
  PutU32(header, kHeaderBytes - 8 + dataBytes);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutU32(header, 16);
  PutU16(header, 1);  // PCM
  PutU16(header, kAudioChannels);
  PutU32(header, kAudioSampleRate);
  PutU32(header, kAudioSampleRate * kBytesPerFrame);
  PutU16(header, kBytesPerFrame);
  PutU16(header, 16);
  PutTag(header, "data");
  PutU32(header, dataBytes);
  std::fwrite(header.data(), 1, header.size(), file_);
}

void WavWriter::Write(std::span<const int16_t> samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t sample : samples) PutU16(bytes, uint16_t(sample));
  // Counts only the bytes fwrite reports as written, so the final header reflects what reached the
  // file.
  dataBytes_ += std::fwrite(bytes.data(), 1, bytes.size(), file_);
}

}  // namespace nax::platform
