// TWaveDataManager: the sound cache. Sounds embedded in animation files (".wav" or ".ogg")
// are decoded once per name into 44100 Hz 16-bit stereo samples and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/resource_cache.h"

namespace nax {

// Interleaved stereo samples at 44100 Hz.
using WaveSamples = std::vector<int16_t>;

class TWaveDataManager : public TCache<WaveSamples> {
 protected:
  std::unique_ptr<WaveSamples> Load(const MemoryStream& encoded, std::string_view name) override;
  // The block's length in bytes.
  size_t SizeOf(const WaveSamples& samples) const override;
};

}  // namespace nax
