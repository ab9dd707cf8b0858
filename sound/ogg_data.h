// One stream decoder: an Ogg Vorbis file held in memory, decoded while it plays into
// 44100 Hz 16-bit stereo blocks with its loop points, volume fade, equaliser, gain control
// and level meter. Commands come from the main thread, blocks are decoded on the sound
// refill thread; a private lock keeps the two apart.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "sound/agc.h"
#include "sound/band_equalizer.h"
#include "sound/gain_ramp.h"
#include "sound/loop_table.h"
#include "sound/vorbis_frame_reader.h"

namespace nax {

// The text of a failed open: "ファイルの読み込みに失敗" in CP932.
const std::string& OggLoadErrorText();

class TOggData {
 public:
  // Milliseconds of the platform's monotonic clock.
  using TickClock = std::function<uint32_t()>;
  static constexpr int kBytesPerSecond = 176400;
  static constexpr int kBytesPerFrame = 4;

  enum State { kNotOpen = 0, kStopped = 1, kPlayingOnce = 2, kPlayingLooped = 3 };

  // `bufferBytes` is the output buffer, used as two halves of whole frames (rounded down
  // to a multiple of 8 bytes).
  TOggData(size_t bufferBytes, TickClock clock);
  ~TOggData();
  TOggData(const TOggData&) = delete;
  TOggData& operator=(const TOggData&) = delete;

  // Closes what was open and opens `source`. On failure the source is freed and `error`
  // (when given) gets OggLoadErrorText().
  bool Open(std::unique_ptr<MemoryStream> source, std::string* error = nullptr);
  // Stops and forgets the stream, its loop table and the gain control's measurement.
  void Close();
  void Play(bool looped);
  // Stops where it is; a later Play continues from there.
  void Pause();
  // Pause, rewind, loop counts to 0, buffer silent.
  void Stop();
  // Clamped to 0 .. length; only on a seekable stream.
  void Seek(double seconds);

  // Fades to `target` (0 .. 2) over `fadeSeconds`; under 0.01 seconds at once.
  void SetVolume(double fadeSeconds, double target);
  // The target of the last SetVolume.
  double Volume() const;
  void SetMasterGain(int gain);
  // The channel's volume group, 0 .. 255.
  void SetGroupGain(int gain);
  void SetBand(int band, double fadeSeconds, float gain);
  void ShapeBands(std::span<const float> controls, double fadeSeconds);
  std::array<float, BandEqualizer::kBands> BandGains() const;
  // A stream channel's gain-control parameters (TAGC::SetFromChannelParameters).
  void SetGainControl(int p1, int p2, int p3, int p4);
  TAGC GainControl() const;

  // Decodes `destination.size() / 2` frames that start to be heard `latencyMs` from now;
  // returns the bytes read from the stream (the rest of the block is silence).
  size_t DecodeBlock(std::span<int16_t> destination, int latencyMs);
  // Decodes into the other half of the output buffer; when `mixInto` is given and the
  // block read anything, adds the half's samples to it (the mixer's accumulator).
  size_t NextHalf(int latencyMs, std::span<int32_t> mixInto = {});

  // Seconds decoded so far (0 when not open).
  double Position() const;
  // Seconds being heard now, estimated from the clock and the buffer.
  double HeardPosition() const;
  // Mean absolute level of the 256 frames being heard now: 0 left, 1 right, else both.
  double Level(int which) const;
  // Moves past a silent lead-in: the position steps by 0.2 seconds until 256 samples are
  // louder on average than `threshold`, then goes back one step.
  void SkipSilence(int threshold);

  int State() const;
  // The state while playing, else the state at the start of the last block (a stream
  // that just ended is still heard).
  int AudibleState() const;
  size_t MemoryInUse() const;
  size_t BufferBytes() const { return buffer_.size() * 2; }

  bool IsOpen() const;
  StreamFacts Facts() const;
  double Length() const;
  // Bytes of 44100 Hz stereo output the whole stream gives.
  size_t TotalOutputBytes() const;
  LoopTable Loops() const;

 private:
  int StateLocked() const;
  void StopPlaying() { playing_ = looped_ = false; }
  size_t DecodeBlockLocked(std::span<int16_t> destination, int latencyMs);
  size_t ReadWithLoops(std::span<int16_t> destination);
  size_t ReadOutput(std::span<int16_t> destination);
  std::span<int16_t> Half(int half);
  double PositionLocked() const;
  // Mean absolute value of 256 samples from `sample`; nothing past the data.
  std::optional<double> MeanLevelAt(int64_t sample);

  const TickClock clock_;
  mutable std::mutex lock_;
  std::unique_ptr<VorbisFrameReader> reader_;
  LoopTable loops_;
  bool playing_ = false;
  bool looped_ = false;
  // Whether anything was read since a looped stream last went back to its start: a stream
  // that gives nothing at all ends instead of rewinding for ever.
  bool readSinceRewind_ = true;
  int stateAtBlockStart_ = kNotOpen;
  uint32_t blockStartTick_ = 0;
  std::vector<int16_t> buffer_;
  int lastHalf_ = 1;
  GainRamp ramp_;
  int masterGain_ = 255;
  int groupGain_ = 255;
  BandEqualizer equalizer_;
  TAGC agc_;
};

}  // namespace nax
