// Decoding a whole Ogg Vorbis file in advance, for sounds played from their own buffer
// (the effect channels): 44100 Hz 16-bit stereo samples, at full volume.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "sound/wave_data.h"

namespace nax {

// The longest output a whole-file decode makes (about 25 minutes); a longer stream is cut.
inline constexpr size_t kMaxWholeFileBytes = size_t(256) << 20;

// The decoded samples of `file`, the buffer holding at least 32768 bytes, rounded up to a
// multiple of 1024 bytes, silent after the sound. Nothing when the bytes are no Ogg Vorbis
// stream; `error` then gets OggLoadErrorText().
std::optional<std::vector<int16_t>> DecodeWholeFile(const MemoryStream& file,
                                                    std::string* error = nullptr);
// The same, with the number of frames that are the sound itself.
std::optional<TVelSDWaveData> DecodeWholeSound(const MemoryStream& file,
                                               std::string* error = nullptr);

}  // namespace nax
