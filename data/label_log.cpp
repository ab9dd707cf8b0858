/*
 * Stores each number as four little-endian bytes in the hash table, and updates values already
 * present in place.
 */
#include "data/label_log.h"

#include <array>
#include <optional>
#include <span>

namespace nax {
namespace {

int32_t Decode(std::span<const uint8_t, 4> bytes) {
  return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24);
}

void Encode(int32_t value, std::span<uint8_t, 4> bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}

std::optional<int32_t> Stored(const THashTable& table, std::string_view key) {
  std::array<uint8_t, 4> bytes;
  // Get zero-fills what a shorter stored value leaves, so those bytes decode as zero.
  if (!table.Get(key, bytes)) return std::nullopt;
  return Decode(bytes);
}

}  // namespace

bool TLabelLog::Set(std::string_view key, int32_t value, bool force) {
  // A key seen before changes in place, with one lookup: the reader notes every line it
  // enters.
  if (const std::span<uint8_t> slot = table_.ValueBytes(key); slot.size() >= 4) {
    // Equal values are kept as well: with 5 stored, Set(key, 5, false) is refused but Set(key, 6,
    // false) is taken.
    if (!force && Decode(slot.first<4>()) >= value) return false;
    Encode(value, slot.first<4>());
    return true;
  }
  // Reached for a new key or a slot shorter than four bytes; Put then stores the value anew.
  if (!force) {
    std::optional<int32_t> stored = Stored(table_, key);
    if (stored && *stored >= value) return false;
  }
  std::array<uint8_t, 4> bytes;
  Encode(value, bytes);
  return table_.Put(key, bytes);
}

int32_t TLabelLog::Value(std::string_view key) const { return Stored(table_, key).value_or(-1); }

}  // namespace nax
