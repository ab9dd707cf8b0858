// Outside bitmap files through the engine's own reader.
#include <cstddef>
#include <cstdint>

#include "graphics/core/bitmap_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::ReadBitmap({data, size});
  return 0;
}
