// The shared random sequence animations, display objects and the camera draw from: a fixed
// table of 1024 values and a read position, the same at every run, so what they do is
// reproducible. A game may replace the table with "system\etc\RandomTable.dat".
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nax {

class SharedRandom {
 public:
  static constexpr size_t kTableSize = 1024;

  // The built-in table, position 0.
  SharedRandom();

  // The table's entries from little-endian 32-bit values (up to 4096 bytes; a shorter file
  // replaces only the entries it holds); the position returns to 0.
  void Replace(std::span<const uint8_t> bytes);

  // Advances the position, then: 0 for n = 0; the entry's remainder by n (with the entry's
  // sign) for n > 0; for n < 0 that remainder by |n| minus |n| div 2.
  int32_t Draw(int32_t n);

  int32_t Entry(size_t index) const { return table_[index % kTableSize]; }
  size_t Position() const { return position_; }

 private:
  std::array<int32_t, kTableSize> table_{};
  size_t position_ = 0;
};

}  // namespace nax
