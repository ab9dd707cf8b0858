// Texts read eight bytes at a time, inline: the interpreter hashes and compares short names,
// pieces and expressions on every step, where a library call costs more than the work.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace nax::text {

// Eight bytes from `bytes` as one word (the machine's byte order).
inline uint64_t ReadWord(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether both texts hold the same bytes. Texts of eight bytes or more are compared a word
// at a time, the last word overlapping the one before.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  if (size < 8) {
    for (size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  for (size_t pos = 0; pos + 8 < size; pos += 8) {
    if (ReadWord(a.data() + pos) != ReadWord(b.data() + pos)) return false;
  }
  return ReadWord(a.data() + size - 8) == ReadWord(b.data() + size - 8);
}

}  // namespace nax::text
