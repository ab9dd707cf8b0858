#include "data/shared_random.h"

#include <algorithm>

#include "data/runtime_random.h"

namespace nax {

// The table is the run-time generator's first 1024 draws below 0x7FFFFFFF from seed 0.
SharedRandom::SharedRandom() {
  RuntimeRandom generator(0);
  for (int32_t& entry : table_) entry = int32_t(generator.Below(0x7FFFFFFF));
}

void SharedRandom::Replace(std::span<const uint8_t> bytes) {
  const size_t entries = std::min(bytes.size() / 4, kTableSize);
  for (size_t i = 0; i < entries; ++i) {
    table_[i] = int32_t(uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                        uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24);
  }
  position_ = 0;
}

int32_t SharedRandom::Draw(int32_t n) {
  position_ = (position_ + 1) % kTableSize;
  if (n == 0) return 0;
  // In 64 bits, so that INT32_MIN as n or as an entry has a defined result.
  const int64_t entry = table_[position_];
  if (n > 0) return int32_t(entry % n);
  const int64_t magnitude = -int64_t(n);
  return int32_t(entry % magnitude - magnitude / 2);
}

}  // namespace nax
