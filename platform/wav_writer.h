// Writes 16-bit stereo 44100 Hz sound to a RIFF WAVE file as it comes; the header's sizes
// are filled in when the writer is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace nax::platform {

class WavWriter {
 public:
  static std::unique_ptr<WavWriter> Create(const std::filesystem::path& path, std::string* error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Interleaved left/right samples.
  void Write(std::span<const int16_t> samples);
  uint64_t FramesWritten() const { return dataBytes_ / 4; }

 private:
  explicit WavWriter(std::FILE* file) : file_(file) {}
  void WriteHeader(uint32_t dataBytes);

  std::FILE* file_;
  uint64_t dataBytes_ = 0;
};

}  // namespace nax::platform
