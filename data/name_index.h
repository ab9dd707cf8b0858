// Entries found by name ignoring ASCII case, and by scope, in constant time: the object
// manager and the variable stores hold tens of thousands of names in large games. The
// index keeps views of the names its entries own, so an entry's name must not change while
// it is indexed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "text/sjis.h"

namespace nax {

template <typename Entry>
class NameIndex {
 public:
  Entry* Find(std::string_view name, int32_t scope = 0) const {
    auto found = entries_.find(Key{name, scope});
    return found == entries_.end() ? nullptr : found->second;
  }
  // The first entry of a name and scope stays; a later one is not indexed.
  void Add(std::string_view name, int32_t scope, Entry* entry) {
    entries_.emplace(Key{name, scope}, entry);
  }
  // Drops the name when it indexes this very entry.
  void Remove(std::string_view name, int32_t scope, const Entry* entry) {
    auto found = entries_.find(Key{name, scope});
    if (found != entries_.end() && found->second == entry) entries_.erase(found);
  }
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }

 private:
  struct Key {
    std::string_view name;
    int32_t scope;
  };
  // FNV-1a over the name as it compares: ASCII letters of single-byte characters folded,
  // pairs as they are. (The engine's stored name hash is a weighted byte sum, far too
  // weak for a table: names that differ in a digit or two collide.)
  struct KeyHash {
    size_t operator()(const Key& key) const {
      uint64_t hash = 14695981039346656037u ^ uint32_t(key.scope);
      const std::string_view name = key.name;
      for (size_t pos = 0, next = 0; pos < name.size(); pos = next) {
        next = text::NextChar(name, pos);
        for (size_t i = pos; i < next && i < name.size(); ++i) {
          uint8_t byte = static_cast<uint8_t>(name[i]);
          if (next - pos == 1 && byte >= 'A' && byte <= 'Z') byte += 'a' - 'A';
          hash = (hash ^ byte) * 1099511628211u;
        }
      }
      return size_t(hash);
    }
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const {
      return a.scope == b.scope && text::EqualsIgnoringCase(a.name, b.name);
    }
  };

  std::unordered_map<Key, Entry*, KeyHash, KeyEqual> entries_;
};

}  // namespace nax
