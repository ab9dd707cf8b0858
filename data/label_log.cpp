#include "data/label_log.h"

#include <array>
#include <optional>

namespace nax {
namespace {

std::optional<int32_t> Stored(const THashTable& table, std::string_view key) {
  std::array<uint8_t, 4> bytes;
  if (!table.Get(key, bytes)) return std::nullopt;
  return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24);
}

}  // namespace

bool TLabelLog::Set(std::string_view key, int32_t value, bool force) {
  if (!force) {
    std::optional<int32_t> stored = Stored(table_, key);
    if (stored && *stored >= value) return false;
  }
  std::array<uint8_t, 4> bytes;
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
  return table_.Put(key, bytes);
}

int32_t TLabelLog::Value(std::string_view key) const { return Stored(table_, key).value_or(-1); }

}  // namespace nax
