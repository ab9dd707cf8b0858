// Reading RIFF WAVE files for the sound cache: 16-bit PCM, mono or stereo, at 44100 or
// 22050 Hz, turned into the engine's one sample layout (44100 Hz, 16-bit, stereo).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/memory_stream.h"

namespace nax {

// The interleaved stereo samples of the file, read from the stream's start (the position
// is not used). Mono samples go to both sides; at 22050 Hz every frame is written twice.
// Nothing when the file is not RIFF "WAVE", its format is not one of the above, it holds
// a chunk other than "fmt ", "fact" and "data", or it ends before its "data" chunk. A
// "data" chunk longer than the file gives the whole frames that are there.
std::optional<std::vector<int16_t>> ReadWaveSamples(const MemoryStream& file);

}  // namespace nax
