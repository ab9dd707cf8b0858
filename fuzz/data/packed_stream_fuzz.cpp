// Packed streams on arbitrary bytes: unpacking must fail cleanly or give at most the size
// limit, never touching memory out of bounds; and whatever is packed unpacks to itself.
#include <algorithm>
#include <cstdlib>

#include "data/packed_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  std::optional<std::vector<uint8_t>> unpacked = nax::UnpackStream(input);
  if (unpacked && unpacked->size() > nax::kMaxPackedStreamSize) std::abort();

  std::optional<std::vector<uint8_t>> packed = nax::PackStream(input);
  if (!packed) std::abort();
  std::optional<std::vector<uint8_t>> back = nax::UnpackStream(*packed);
  if (!back || !std::equal(back->begin(), back->end(), input.begin(), input.end())) {
    std::abort();
  }
  return 0;
}
