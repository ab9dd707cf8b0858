// RIFF WAVE reading on arbitrary bytes: it must refuse cleanly or give whole stereo frames,
// never reading out of bounds.
#include <cstdlib>

#include "data/wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::MemoryStream file(std::vector<uint8_t>(data, data + size));
  std::optional<std::vector<int16_t>> samples = nax::ReadWaveSamples(file);
  if (samples && (samples->size() % 2 != 0 || samples->size() > 4 * size)) std::abort();
  return 0;
}
