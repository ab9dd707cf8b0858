// A whole sound in memory, as the effect channels play it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nax {

struct TVelSDWaveData {
  // Interleaved 44100 Hz stereo; may end in silence that pads it to its buffer size.
  std::vector<int16_t> samples;
  // The frames that are the sound itself: a looped sound turns round after them.
  size_t soundFrames = 0;

  size_t BufferFrames() const { return samples.size() / 2; }
  size_t BufferBytes() const { return samples.size() * sizeof(int16_t); }
};

}  // namespace nax
