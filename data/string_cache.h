// TStringCache: a tiny round-robin memo from a text key to a value, kept in front of slower
// lookups (the hash table's buckets, the script object manager's list). Keys are compared
// exactly; callers that ignore case lower-case them first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/sjis.h"

namespace nax {

template <typename T>
class TStringCache {
 public:
  explicit TStringCache(size_t slots) : slots_(slots > 0 ? slots : 1) {}

  // Overwrites the slot holding `key`, else the next slot in turn.
  void Put(std::string_view key, T object) {
    uint32_t sum = KeySum(key);
    if (size_t index = IndexOf(key, sum); index != kNone) {
      slots_[index].object = std::move(object);
      return;
    }
    slots_[next_] = Slot{true, std::string(key), sum, std::move(object)};
    next_ = (next_ + 1) % slots_.size();
  }

  T Find(std::string_view key, T fallback) const {
    size_t index = IndexOf(key, KeySum(key));
    return index != kNone ? slots_[index].object : fallback;
  }

  void Remove(std::string_view key) {
    if (size_t index = IndexOf(key, KeySum(key)); index != kNone) slots_[index] = Slot{};
  }

  void Clear() {
    for (Slot& slot : slots_) slot = Slot{};
    next_ = 0;
  }

 private:
  struct Slot {
    bool used = false;
    std::string key;
    uint32_t sum = 0;
    T object{};
  };

  // The sum of byte x ((index + 1) mod 256), a cheap filter before comparing keys. The
  // engine's name hash is that sum over the lowered key, and equal keys fold equally.
  static uint32_t KeySum(std::string_view key) { return text::NameHash(key); }

  static constexpr size_t kNone = SIZE_MAX;

  size_t IndexOf(std::string_view key, uint32_t sum) const {
    for (size_t index = 0; index < slots_.size(); ++index) {
      const Slot& slot = slots_[index];
      if (slot.used && slot.sum == sum && slot.key == key) return index;
    }
    return kNone;
  }

  std::vector<Slot> slots_;
  size_t next_ = 0;
};

}  // namespace nax
