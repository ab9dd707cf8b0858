// An Ogg Vorbis stream held in memory, read through libvorbisfile as 44100 Hz 16-bit stereo
// frames whichever supported format it is stored in (22050 or 44100 Hz, mono or stereo).
// Positions and seeks are exact sample numbers, never rounded time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/memory_stream.h"

struct OggVorbis_File;

namespace nax {

struct StreamFacts {
  std::string vendor;
  // name=value texts, converted from UTF-8 to CP932.
  std::vector<std::string> comments;
  int channels = 0;
  int sampleRate = 0;
  int64_t totalSamples = 0;
  double lengthSeconds = 0.0;
  bool seekable = false;
};

class VorbisFrameReader {
 public:
  static constexpr int kOutputRate = 44100;

  // Null when the bytes are no Ogg Vorbis stream; the source is freed then.
  static std::unique_ptr<VorbisFrameReader> Open(std::unique_ptr<MemoryStream> source);
  ~VorbisFrameReader();
  VorbisFrameReader(const VorbisFrameReader&) = delete;
  VorbisFrameReader& operator=(const VorbisFrameReader&) = delete;

  const StreamFacts& Facts() const { return facts_; }
  // 22050 or 44100 Hz with one or two channels.
  bool Supported() const { return framesPerSample_ > 0; }
  // Output frames per stream sample: 1 at 44100 Hz, 2 at 22050 Hz (0 when unsupported).
  int FramesPerSample() const { return framesPerSample_; }
  // The output bytes the whole stream gives.
  size_t TotalOutputBytes() const;
  size_t SourceSize() const { return source_->Size(); }

  enum class Status { kFull, kEnd, kError };
  struct ReadResult {
    size_t frames;
    Status status;
  };
  // Fills interleaved stereo `samples` (an odd last sample is left alone) until full, the
  // end of the stream or an error (a broken stream, or a part in another format).
  ReadResult Read(std::span<int16_t> samples);

  // In output frames.
  int64_t Position() const;
  bool SeekSample(int64_t sample);

 private:
  VorbisFrameReader(std::unique_ptr<MemoryStream> source, std::unique_ptr<OggVorbis_File> file);
  void ReadFacts();
  // One library read of at most `frames` frames; 0 at the end, negative on an error.
  long ReadOnce(int16_t* out, size_t frames);
  long ReadDirect(int16_t* out, size_t frames);
  long ReadConverted(int16_t* out, size_t frames);
  bool SameFormat(int link) const;

  std::unique_ptr<MemoryStream> source_;
  std::unique_ptr<OggVorbis_File> file_;
  StreamFacts facts_;
  int framesPerSample_ = 0;
  int link_ = -1;
  // At 22050 Hz a read may end between the two output copies of a sample: the second
  // copy waits here for the next read.
  bool hasCarry_ = false;
  int16_t carry_[2] = {0, 0};
  std::vector<int16_t> scratch_;
};

}  // namespace nax
