// The stream mixer: sums up to sixteen stream decoders, half a stream buffer at a time, into
// the buffer the sound device plays. Mixing runs on the refill thread; slots are changed and
// commands forwarded from the main thread, and a slot change waits for a mix in progress.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "sound/ogg_data.h"

namespace nax {

class TOggPlayer {
 public:
  static constexpr int kSlots = 16;

  // Where the device is in the stream buffer, for the latency of the next half.
  struct StreamCursor {
    uint32_t playCursor = 0;
    uint32_t size = 0;
  };
  using CursorSource = std::function<StreamCursor()>;

  // `bufferBytes` matches the decoders' output buffers (whole frames per half).
  TOggPlayer(size_t bufferBytes, CursorSource cursor);

  // Puts `decoder` (or nothing) in slot `slot`; a decoder already in another slot leaves
  // it. The player never owns its decoders: a decoder leaves its slot before it is freed.
  void SetSlot(int slot, TOggData* decoder);
  void SwapSlots(int a, int b);
  TOggData* Slot(int slot) const;
  // 0 .. 255, applied to the sum.
  void SetMasterGain(int gain);

  // Mixes the next half of every decoder into the player's other half and returns it.
  std::span<const int16_t> MixHalf();

  // Commands for the decoder in a slot; an empty slot or a slot outside 0..15 ignores
  // them and reads as state 0, position 0, volume 1, level 0.
  void Play(int slot, bool looped);
  void Pause(int slot);
  void Stop(int slot);
  void Seek(int slot, double seconds);
  void SetVolume(int slot, double fadeSeconds, double target);
  void SetGroupGain(int slot, int gain);
  void ShapeBands(int slot, std::span<const float> controls, double fadeSeconds);
  int State(int slot) const;
  double Position(int slot) const;
  double HeardPosition(int slot) const;
  double Volume(int slot) const;
  double Level(int slot, int which) const;

 private:
  int LatencyMs() const;

  const CursorSource cursor_;
  // Held for a whole mix: a slot change waits until the mix is over.
  std::mutex mixing_;
  std::array<TOggData*, kSlots> slots_{};
  std::vector<int16_t> buffer_;
  std::vector<int32_t> sum_;
  int lastHalf_ = 1;
  int masterGain_ = 255;
};

}  // namespace nax
