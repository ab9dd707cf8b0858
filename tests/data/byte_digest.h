// A short fingerprint of a byte string, its size and 64-bit FNV-1a hash, for tests that pin
// a stored layout byte for byte without spelling out every byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace nax::testing {

inline std::string ByteDigest(std::span<const uint8_t> bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  char text[40];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace nax::testing
