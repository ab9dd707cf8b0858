/*
 * Every public method takes the lock and works on one shared state: the frame reader, loop table,
 * play flags, output buffer and processing stages. A block flows through DecodeBlockLocked, then
 * ReadWithLoops, then ReadOutput, which read frames, jump at loop ends, and rewind or stop at the
 * end of the stream. The block then passes the equaliser, the gain control and the fade with the
 * master and group gains. NextHalf writes the two buffer halves in turn, while Level and
 * HeardPosition combine the buffer with the clock. Methods named Locked expect the caller to hold
 * the lock.
 */
#include "sound/ogg_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr double kSkipStepSeconds = 0.2;
constexpr size_t kLevelFrames = 256;
constexpr size_t kSkipProbeSamples = 256;

// Gives frames per half, at 4 bytes a frame and two halves. For example, 10003 bytes gives 1250
// frames per half and a buffer of 10000 bytes.
size_t HalfFrames(size_t bufferBytes) { return bufferBytes / 8; }

}  // namespace

const std::string& OggLoadErrorText() { return "ファイルの読み込みに失敗"_sj; }

TOggData::TOggData(size_t bufferBytes, TickClock clock)
    : clock_(clock ? std::move(clock) : TickClock([] { return 0u; })),
      buffer_(HalfFrames(bufferBytes) * 4, 0) {
  // Starts at full gain, with no fade.
  ramp_.Set(0.0, 1.0);
}

TOggData::~TOggData() = default;

bool TOggData::Open(std::unique_ptr<MemoryStream> source, std::string* error) {
  // Close takes the lock itself, so it runs before this method's guard.
  Close();
  std::lock_guard guard(lock_);
  reader_ = VorbisFrameReader::Open(std::move(source));
  if (!reader_) {
    if (error) *error = OggLoadErrorText();
    return false;
  }
  const StreamFacts& facts = reader_->Facts();
  // Loop positions are read at the stream's own sample rate.
  loops_ = LoopTable::FromComments(facts.comments, facts.sampleRate);
  readSinceRewind_ = true;
  return true;
}

void TOggData::Close() {
  std::lock_guard guard(lock_);
  StopPlaying();
  reader_.reset();
  loops_ = LoopTable();
  std::fill(buffer_.begin(), buffer_.end(), 0);
  agc_.Clear();
}

void TOggData::Play(bool looped) {
  std::lock_guard guard(lock_);
  playing_ = true;
  looped_ = looped;
}

void TOggData::Pause() {
  std::lock_guard guard(lock_);
  StopPlaying();
}

void TOggData::Stop() {
  std::lock_guard guard(lock_);
  StopPlaying();
  // Rewinding makes the next Play start from the beginning, and the silent buffer makes Level read
  // 0.
  if (reader_) reader_->SeekSample(0);
  loops_.ResetCounters();
  std::fill(buffer_.begin(), buffer_.end(), 0);
}

void TOggData::Seek(double seconds) {
  std::lock_guard guard(lock_);
  if (!reader_ || !reader_->Facts().seekable) return;
  const StreamFacts& facts = reader_->Facts();
  // A NaN becomes 0. For example, 2.5 seconds at 22050 Hz seeks to sample 55125.
  seconds = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, facts.lengthSeconds);
  reader_->SeekSample(std::llround(seconds * facts.sampleRate));
}

void TOggData::SetVolume(double fadeSeconds, double target) {
  std::lock_guard guard(lock_);
  ramp_.Set(fadeSeconds, target);
}

double TOggData::Volume() const {
  std::lock_guard guard(lock_);
  return ramp_.Target();
}

void TOggData::SetMasterGain(int gain) {
  std::lock_guard guard(lock_);
  masterGain_ = std::clamp(gain, 0, 255);
}

void TOggData::SetGroupGain(int gain) {
  std::lock_guard guard(lock_);
  groupGain_ = std::clamp(gain, 0, 255);
}

void TOggData::SetBand(int band, double fadeSeconds, float gain) {
  std::lock_guard guard(lock_);
  equalizer_.SetBand(band, fadeSeconds, gain);
}

void TOggData::ShapeBands(std::span<const float> controls, double fadeSeconds) {
  std::lock_guard guard(lock_);
  equalizer_.ShapeBands(controls, fadeSeconds);
}

std::array<float, BandEqualizer::kBands> TOggData::BandGains() const {
  std::lock_guard guard(lock_);
  return equalizer_.Gains();
}

void TOggData::SetGainControl(int p1, int p2, int p3, int p4) {
  std::lock_guard guard(lock_);
  agc_.SetFromChannelParameters(p1, p2, p3, p4);
}

TAGC TOggData::GainControl() const {
  std::lock_guard guard(lock_);
  return agc_;
}

size_t TOggData::DecodeBlock(std::span<int16_t> destination, int latencyMs) {
  std::lock_guard guard(lock_);
  return DecodeBlockLocked(destination, latencyMs);
}

size_t TOggData::NextHalf(int latencyMs, std::span<int32_t> mixInto) {
  std::lock_guard guard(lock_);
  // The flip happens before decoding; because lastHalf_ starts at 1, the first call writes half 0.
  lastHalf_ = 1 - lastHalf_;
  std::span<int16_t> half = Half(lastHalf_);
  const size_t produced = DecodeBlockLocked(half, latencyMs);
  if (produced > 0) {
    // Only the part that both spans cover is added.
    const size_t count = std::min(mixInto.size(), half.size());
    for (size_t i = 0; i < count; ++i) mixInto[i] += half[i];
  }
  return produced;
}

std::span<int16_t> TOggData::Half(int half) {
  const size_t halfSamples = buffer_.size() / 2;
  return std::span<int16_t>(buffer_).subspan(size_t(half) * halfSamples, halfSamples);
}

size_t TOggData::DecodeBlockLocked(std::span<int16_t> destination, int latencyMs) {
  // The state is taken before the fade-out check and the read may stop the stream, so AudibleState
  // can still report what this block plays.
  stateAtBlockStart_ = StateLocked();
  if (ramp_.IsSilent()) StopPlaying();
  if (!reader_ || !playing_ || !reader_->Supported()) {
    // A stream in a format the output cannot take plays nothing.
    if (reader_ && !reader_->Supported()) StopPlaying();
    std::fill(destination.begin(), destination.end(), 0);
    return 0;
  }
  // Differences taken later against this tick in uint32 stay correct across clock wraparound.
  blockStartTick_ = clock_() - uint32_t(latencyMs);

  const size_t frames = ReadWithLoops(destination);
  // Frames past the stream's end become silence before any processing.
  std::fill(destination.begin() + frames * 2, destination.end(), 0);
  // The equaliser runs only while active, then gain control, and last the fade with the master and
  // group gains.
  if (equalizer_.IsActive()) equalizer_.Filter(destination);
  agc_.Process(destination);
  ramp_.Apply(destination, masterGain_, groupGain_);
  return frames * kBytesPerFrame;
}

size_t TOggData::ReadWithLoops(std::span<int16_t> destination) {
  const size_t frames = destination.size() / 2;
  const int64_t position = reader_->Position();
  // The read range is in output frames and includes position + frames.
  const auto jump =
      loops_.TakeJump(position, position + int64_t(frames), reader_->FramesPerSample());
  size_t done = 0;
  if (jump) {
    // Up to the loop end's frame, then on from the loop start: one seam, to the frame.
    const size_t beforeSeam = size_t(jump->endSample * reader_->FramesPerSample() - position);
    done = ReadOutput(destination.first(beforeSeam * 2));
    // The stream stopped before reaching the seam; DecodeBlockLocked zeroes the rest of the block.
    if (!playing_) return done;
    if (!reader_->SeekSample(jump->startSample)) {
      StopPlaying();
      return done;
    }
  }
  return done + ReadOutput(destination.subspan(done * 2, (frames - done) * 2));
}

size_t TOggData::ReadOutput(std::span<int16_t> destination) {
  const size_t frames = destination.size() / 2;
  size_t done = 0;
  while (done < frames) {
    const auto result = reader_->Read(destination.subspan(done * 2, (frames - done) * 2));
    done += result.frames;
    if (result.frames > 0) readSinceRewind_ = true;
    if (result.status == VorbisFrameReader::Status::kFull) break;
    // A rewind happens only if something was read since the last one, so an empty looped stream
    // stops instead of rewinding for ever; a failed seek falls through to the stop.
    if (result.status == VorbisFrameReader::Status::kEnd && looped_ && readSinceRewind_) {
      readSinceRewind_ = false;
      if (reader_->SeekSample(0)) continue;
    }
    // The end of a stream played once, an empty looped stream, or a broken stream.
    const bool ended = result.status == VorbisFrameReader::Status::kEnd;
    StopPlaying();
    // Only a stream that ended rewinds; a broken stream stays where it stopped.
    if (ended) reader_->SeekSample(0);
    readSinceRewind_ = true;
    break;
  }
  std::fill(destination.begin() + done * 2, destination.end(), 0);
  return done;
}

double TOggData::Position() const {
  std::lock_guard guard(lock_);
  return PositionLocked();
}

double TOggData::PositionLocked() const {
  // The reader's position in output frames, divided by the output rate.
  return reader_ ? double(reader_->Position()) / VorbisFrameReader::kOutputRate : 0.0;
}

double TOggData::HeardPosition() const {
  std::lock_guard guard(lock_);
  const double buffered = double(BufferBytes()) / kBytesPerSecond;
  const double elapsed = double(uint32_t(clock_() - blockStartTick_)) / 1000.0;
  const double length = reader_ ? reader_->Facts().lengthSeconds : 0.0;
  // Example: decoded 10.0 s, a buffer of 17640 bytes (0.1 s), 40 ms elapsed gives 9.94 s. Elapsed
  // time counts for at most the buffered time.
  return std::clamp(PositionLocked() - buffered + std::min(elapsed, buffered), 0.0, length);
}

double TOggData::Level(int which) const {
  std::lock_guard guard(lock_);
  if (buffer_.empty()) return 0.0;
  const uint32_t elapsedMs = clock_() - blockStartTick_;
  const size_t bufferBytes = BufferBytes();
  // round(E x 176400) bytes, down to a whole frame.
  const uint64_t offset = (uint64_t(elapsedMs) * 1764 + 5) / 10 / kBytesPerFrame * kBytesPerFrame;
  // Past the end of the buffer, with no newer block yet, the level reads 0.
  if (offset > bufferBytes) return 0.0;
  const size_t frames = buffer_.size() / 2;
  // The half decoded before the last one is the one being heard.
  size_t frame = ((1 - lastHalf_) * frames / 2 + offset / kBytesPerFrame) % frames;
  int64_t left = 0;
  int64_t right = 0;
  // The modulo wraps from the end of the second half back to the first.
  for (size_t i = 0; i < kLevelFrames; ++i, frame = (frame + 1) % frames) {
    left += std::abs(int(buffer_[frame * 2]));
    right += std::abs(int(buffer_[frame * 2 + 1]));
  }
  left /= int64_t(kLevelFrames);
  right /= int64_t(kLevelFrames);
  if (which == 0) return double(left) / 32768.0;
  if (which == 1) return double(right) / 32768.0;
  // Both channels give the mean of left and right, scaled by 32768.
  return double(left + right) / 65536.0;
}

std::optional<double> TOggData::MeanLevelAt(int64_t sample) {
  std::array<int16_t, kSkipProbeSamples> probe{};
  // The caller holds the lock. The read moves the reader's position, and the 256 values are
  // interleaved left and right samples.
  if (!reader_->SeekSample(sample) || reader_->Read(probe).frames == 0) return std::nullopt;
  int64_t sum = 0;
  for (int16_t value : probe) sum += std::abs(int(value));
  return double(sum) / double(probe.size());
}

void TOggData::SkipSilence(int threshold) {
  std::lock_guard guard(lock_);
  if (!reader_ || !reader_->Supported() || !reader_->Facts().seekable) return;
  const int64_t total = reader_->Facts().totalSamples;
  const int64_t step =
      std::max<int64_t>(std::llround(kSkipStepSeconds * reader_->Facts().sampleRate), 1);
  // Converts output frames to stream samples.
  int64_t sample = reader_->Position() / reader_->FramesPerSample();
  for (; sample < total; sample += step) {
    const std::optional<double> level = MeanLevelAt(sample);
    // Where the data ends (sooner than the stream claimed) the search is over.
    if (!level) sample = total;
    if (!level || *level > threshold) break;
  }
  // A search that reaches the last step found no sound, so it goes back to the start. Otherwise,
  // for example, sound found at 26460 seeks to 17640.
  if (sample > total - step) sample = 0;
  reader_->SeekSample(std::max<int64_t>(sample - step, 0));
}

int TOggData::State() const {
  std::lock_guard guard(lock_);
  return StateLocked();
}

int TOggData::StateLocked() const {
  if (!reader_) return kNotOpen;
  if (!playing_) return kStopped;
  return looped_ ? kPlayingLooped : kPlayingOnce;
}

int TOggData::AudibleState() const {
  std::lock_guard guard(lock_);
  // While stopped, reports the state taken at the start of the last block.
  return playing_ ? StateLocked() : stateAtBlockStart_;
}

size_t TOggData::MemoryInUse() const {
  std::lock_guard guard(lock_);
  // Counts the stream's source bytes plus the output buffer.
  return (reader_ ? reader_->SourceSize() : 0) + BufferBytes();
}

bool TOggData::IsOpen() const {
  std::lock_guard guard(lock_);
  return reader_ != nullptr;
}

StreamFacts TOggData::Facts() const {
  std::lock_guard guard(lock_);
  return reader_ ? reader_->Facts() : StreamFacts{};
}

double TOggData::Length() const {
  std::lock_guard guard(lock_);
  return reader_ ? reader_->Facts().lengthSeconds : 0.0;
}

size_t TOggData::TotalOutputBytes() const {
  std::lock_guard guard(lock_);
  return reader_ ? reader_->TotalOutputBytes() : 0;
}

LoopTable TOggData::Loops() const {
  std::lock_guard guard(lock_);
  return loops_;
}

}  // namespace nax
