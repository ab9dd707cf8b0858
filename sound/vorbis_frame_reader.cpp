/*
 * Wraps libvorbisfile over an in-memory stream that the reader owns, and turns each library read
 * into 44100 Hz interleaved 16-bit stereo frames. Open hands the library callbacks over the
 * MemoryStream. The constructor then gathers the stream's facts and sets framesPerSample_, which
 * picks a direct read (44100 Hz stereo) or a converted one through scratch_. When a doubled 22050
 * Hz sample does not fit, its second copy waits in carry_ and is delivered first by the next Read;
 * Position and SeekSample take that frame into account. A read that reaches a chained link of
 * another format stops with an error.
 */
#include "sound/vorbis_frame_reader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "text/encoding.h"

namespace nax {
namespace {

// The library reads the stream through these; the reader owns the stream, so there is
// no close callback.
size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  // Zero sizes return early, which also keeps the division below away from zero.
  if (size == 0 || count == 0) return 0;
  auto* stream = static_cast<MemoryStream*>(source);
  // Only whole items are read: with size 4, 10 bytes remaining and count 5, two items are read.
  const size_t items = std::min(count, stream->Remaining() / size);
  return stream->ReadSome(out, items * size) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  // Any whence other than SEEK_CUR or SEEK_END seeks from the beginning.
  const MemoryStream::Origin origin = whence == SEEK_CUR   ? MemoryStream::Origin::kCurrent
                                      : whence == SEEK_END ? MemoryStream::Origin::kEnd
                                                           : MemoryStream::Origin::kBegin;
  return stream->Seek(offset, origin) ? 0 : -1;
}

long TellCallback(void* source) { return long(static_cast<MemoryStream*>(source)->Position()); }

constexpr ov_callbacks kCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
// The endianness flag given to ov_read matches the host, so the samples arrive as native int16_t
// values.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
// Source frames asked for per library read when converting.
constexpr size_t kScratchFrames = 2048;
// One library read never asks for more bytes than this.
constexpr size_t kMaxReadBytes = 1 << 16;

int FramesPerSample(int channels, long rate) {
  if (channels != 1 && channels != 2) return 0;
  // Only 44100 Hz gives 1 and only 22050 Hz gives 2; any other rate or channel count gives 0,
  // which marks the stream as unsupported.
  return rate == 44100 ? 1 : rate == 22050 ? 2 : 0;
}

}  // namespace

std::unique_ptr<VorbisFrameReader> VorbisFrameReader::Open(std::unique_ptr<MemoryStream> source) {
  if (!source) return nullptr;
  source->Seek(0);
  auto file = std::make_unique<OggVorbis_File>();
  // On failure the source unique_ptr frees the stream as it goes out of scope.
  if (ov_open_callbacks(source.get(), file.get(), nullptr, 0, kCallbacks) != 0) return nullptr;
  return std::unique_ptr<VorbisFrameReader>(
      new VorbisFrameReader(std::move(source), std::move(file)));
}

VorbisFrameReader::VorbisFrameReader(std::unique_ptr<MemoryStream> source,
                                     std::unique_ptr<OggVorbis_File> file)
    : source_(std::move(source)), file_(std::move(file)) {
  ReadFacts();
}

VorbisFrameReader::~VorbisFrameReader() { ov_clear(file_.get()); }

void VorbisFrameReader::ReadFacts() {
  if (const vorbis_comment* comment = ov_comment(file_.get(), -1)) {
    if (comment->vendor) facts_.vendor = text::Utf8ToCp932(comment->vendor);
    for (int i = 0; i < comment->comments; ++i) {
      facts_.comments.push_back(text::Utf8ToCp932(
          std::string_view(comment->user_comments[i], size_t(comment->comment_lengths[i]))));
    }
  }
  if (const vorbis_info* info = ov_info(file_.get(), -1)) {
    facts_.channels = info->channels;
    // The library's long rate is clamped into the int range of the field.
    facts_.sampleRate = int(std::clamp(info->rate, 0L, long(INT32_MAX)));
    framesPerSample_ = nax::FramesPerSample(info->channels, info->rate);
  }
  facts_.seekable = ov_seekable(file_.get()) != 0;
  facts_.totalSamples = std::max<int64_t>(ov_pcm_total(file_.get(), -1), 0);
  facts_.lengthSeconds = std::max(ov_time_total(file_.get(), -1), 0.0);
  // scratch_ is sized only for a supported stream: 2048 frames times the channel count.
  if (framesPerSample_ > 0) scratch_.resize(kScratchFrames * size_t(facts_.channels));
}

size_t VorbisFrameReader::TotalOutputBytes() const {
  // Each source sample becomes framesPerSample_ output frames of 4 bytes, so 22050 samples at
  // 22050 Hz give 176400 bytes.
  return size_t(facts_.totalSamples) * size_t(std::max(framesPerSample_, 1)) * 4;
}

bool VorbisFrameReader::SameFormat(int link) const {
  const vorbis_info* info = ov_info(file_.get(), link);
  return info && info->channels == facts_.channels && info->rate == facts_.sampleRate;
}

VorbisFrameReader::ReadResult VorbisFrameReader::Read(std::span<int16_t> samples) {
  // Frames are counted in pairs of samples, so an odd last int16_t is never written.
  const size_t frames = samples.size() / 2;
  if (!Supported()) return {0, Status::kError};
  size_t done = 0;
  // The frame held back from the last converted read goes out first.
  if (hasCarry_ && frames > 0) {
    std::copy_n(carry_, 2, samples.data());
    hasCarry_ = false;
    done = 1;
  }
  while (done < frames) {
    const long got = ReadOnce(samples.data() + done * 2, frames - done);
    // A 0 from the library ends the stream; the frames already written are still reported.
    if (got == 0) return {done, Status::kEnd};
    if (got < 0) return {done, Status::kError};
    done += size_t(got);
  }
  return {done, Status::kFull};
}

long VorbisFrameReader::ReadOnce(int16_t* out, size_t frames) {
  return framesPerSample_ == 1 && facts_.channels == 2 ? ReadDirect(out, frames)
                                                       : ReadConverted(out, frames);
}

long VorbisFrameReader::ReadDirect(int16_t* out, size_t frames) {
  int link = 0;
  // A frame is 4 bytes and each call is capped at 64 KiB; the arguments ask for 2-byte signed
  // words.
  const size_t bytes = std::min(frames * 4, kMaxReadBytes);
  const long got =
      ov_read(file_.get(), reinterpret_cast<char*>(out), int(bytes), kBigEndian, 2, 1, &link);
  // The format is checked only when the link number changes, and is compared with the facts read
  // at open.
  if (got > 0 && link != link_) {
    if (!SameFormat(link)) return OV_EBADLINK;
    link_ = link;
  }
  return got > 0 ? got / 4 : got;
}

long VorbisFrameReader::ReadConverted(int16_t* out, size_t frames) {
  const size_t channels = size_t(facts_.channels);
  const size_t repeat = size_t(framesPerSample_);
  // The source frames needed are rounded up: 5 output frames at repeat 2 ask for 3 source frames,
  // and the sixth copy goes to carry_.
  const size_t wanted = std::min((frames + repeat - 1) / repeat, kScratchFrames);
  int link = 0;
  const long got = ov_read(file_.get(), reinterpret_cast<char*>(scratch_.data()),
                           int(wanted * channels * 2), kBigEndian, 2, 1, &link);
  if (got <= 0) return got;
  if (link != link_) {
    if (!SameFormat(link)) return OV_EBADLINK;
    link_ = link;
  }
  const size_t sourceFrames = size_t(got) / (channels * 2);
  size_t written = 0;
  for (size_t f = 0; f < sourceFrames; ++f) {
    const int16_t left = scratch_[f * channels];
    // For mono, channels - 1 is 0, so left and right are the same sample; for stereo they are
    // samples 0 and 1.
    const int16_t right = scratch_[f * channels + channels - 1];
    for (size_t r = 0; r < repeat; ++r) {
      // Because wanted rounds up by less than one source frame, at most one copy can fall past
      // `frames`, and that copy lands in carry_.
      int16_t* target = written < frames ? out + written * 2 : carry_;
      target[0] = left;
      target[1] = right;
      // hasCarry_ ends true only when the last copy written went to carry_.
      hasCarry_ = written >= frames;
      ++written;
    }
  }
  return long(std::min(written, frames));
}

int64_t VorbisFrameReader::Position() const {
  const ogg_int64_t sample = ov_pcm_tell(file_.get());
  if (sample < 0) return 0;
  // The library reports source samples; this scales them to output frames and subtracts a held
  // frame that has not been delivered yet. A tell of 100 at 22050 Hz gives 200, or 199 with a
  // carry.
  return sample * std::max(framesPerSample_, 1) - (hasCarry_ ? 1 : 0);
}

bool VorbisFrameReader::SeekSample(int64_t sample) {
  // A held frame belongs to the old position, so it is dropped.
  hasCarry_ = false;
  // The sample is in source samples, clamped to 0 .. totalSamples before the library seeks.
  sample = std::clamp<int64_t>(sample, 0, facts_.totalSamples);
  return ov_pcm_seek(file_.get(), sample) == 0;
}

}  // namespace nax
