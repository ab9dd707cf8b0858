// Outside "ARGBSaveData1" containers, with every embedded decoder behind them.
#include <cstddef>
#include <cstdint>

#include "graphics/core/argb_save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::DecodeArgbSaveData({data, size});
  return 0;
}
