#include "data/shared_random.h"

#include <algorithm>

namespace nax {

// The run-time generator the table was first made with: x := x * 0x08088405 + 1, each
// value (x * 0x7FFFFFFF) >> 32 in 64-bit unsigned arithmetic, starting at x = 0.
SharedRandom::SharedRandom() {
  uint32_t x = 0;
  for (int32_t& entry : table_) {
    x = x * 0x08088405u + 1u;
    entry = int32_t((uint64_t(x) * 0x7FFFFFFFull) >> 32);
  }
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
