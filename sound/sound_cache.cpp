/*
 * Decodes an embedded sound by its name's extension for the cache, and reports its size in bytes.
 */
#include "sound/sound_cache.h"

#include "data/wave_reader.h"
#include "sound/whole_file_decode.h"
#include "text/sjis.h"

namespace nax {

std::unique_ptr<WaveSamples> TWaveDataManager::Load(const MemoryStream& encoded,
                                                    std::string_view name) {
  std::string lowered = text::ToLower(name);
  std::optional<WaveSamples> samples;
  // Extensions match case-insensitively. Any other extension, or a failed decode, yields null.
  if (lowered.ends_with(".wav")) {
    samples = ReadWaveSamples(encoded);
  } else if (lowered.ends_with(".ogg")) {
    samples = DecodeWholeFile(encoded);
  }
  if (!samples) return nullptr;
  return std::make_unique<WaveSamples>(std::move(*samples));
}

size_t TWaveDataManager::SizeOf(const WaveSamples& samples) const {
  // Two bytes per sample.
  return samples.size() * sizeof(int16_t);
}

}  // namespace nax
