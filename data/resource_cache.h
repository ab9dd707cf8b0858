// TCache: a reference-counted cache of decoded resources (pictures, sounds) under their
// case-insensitive names, with a byte budget. Entries nobody holds age by one point of
// score per cache operation and go when it reaches zero, or earlier, fewest hits first,
// while they exceed the budget. Subclasses say how an object is decoded and how big it is.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory_stream.h"
#include "text/sjis.h"

namespace nax {

template <typename T>
struct TCacheListObject {
  static constexpr int kFullScore = 256;

  std::string key;          // the lowered name
  size_t storedLength = 0;  // bytes the encoded object took in its stream
  size_t size = 0;          // bytes the decoded object holds
  std::unique_ptr<T> object;
  int references = 0;
  int hits = 0;
  int score = 0;  // 0 .. kFullScore
};

template <typename T>
class TCache {
 public:
  using Entry = TCacheListObject<T>;

  TCache() = default;
  virtual ~TCache() = default;
  TCache(const TCache&) = delete;
  TCache& operator=(const TCache&) = delete;

  // The object encoded in the `length` bytes at the stream's position, decoded once per
  // name (case ignored) and shared. Afterwards the stream is past those bytes; when
  // nothing can be decoded the result is null and the stream stays where it was. Every
  // object handed out must be given back with Release.
  T* Acquire(MemoryStream& stream, size_t length, std::string_view name) {
    std::string key = text::ToLower(name);
    if (Entry* entry = FindByKey(key)) {
      ++entry->references;
      if (entry->hits < INT_MAX) ++entry->hits;
      entry->score = Entry::kFullScore;
      stream.Skip(std::min(length, stream.Remaining()));
      T* shared = entry->object.get();
      Evict();  // may move the entry within the list
      return shared;
    }
    if (length > stream.Remaining()) return nullptr;
    auto begin = stream.Bytes().begin() + ptrdiff_t(stream.Position());
    MemoryStream encoded(std::vector<uint8_t>(begin, begin + ptrdiff_t(length)));
    std::unique_ptr<T> object = Load(encoded, name);
    if (!object) return nullptr;
    stream.Skip(length);
    size_t size = SizeOf(*object);
    T* loaded = object.get();
    entries_.push_back(
        Entry{std::move(key), length, size, std::move(object), 1, 1, Entry::kFullScore});
    Evict();
    return loaded;
  }

  // Gives back one reference. The entry stays for a while unless its name contains "$$$"
  // (the engine's own made-up pictures, which nobody asks for again).
  void Release(const T* object) {
    if (object == nullptr) return;
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.object.get() == object; });
    if (entry != entries_.end()) {
      entry->references = std::max(entry->references - 1, 0);
      bool madeUp = entry->key.find("$$$") != std::string::npos;
      entry->score = madeUp ? 0 : Entry::kFullScore;
      Evict();
      return;
    }
    ReleaseDetached(object);
  }

  void SetLimit(size_t bytes) {
    limit_ = bytes;
    Evict();
  }
  size_t Limit() const { return limit_; }
  size_t UnreferencedSize() const {
    size_t total = 0;
    for (const Entry& entry : entries_) total += entry.references == 0 ? entry.size : 0;
    return total;
  }
  size_t TotalSize() const {
    size_t total = 0;
    for (const Entry& entry : entries_) total += entry.size;
    return total;
  }
  const std::vector<Entry>& Entries() const { return entries_; }

  // Forgets every entry. Objects still held are freed when their last reference comes
  // back, so no holder is left with a dangling object.
  void Clear() {
    for (Entry& entry : entries_) {
      if (entry.references > 0) detached_.push_back(std::move(entry));
    }
    entries_.clear();
  }

 protected:
  // The decoded object, or null when `encoded` (exactly the object's bytes) cannot be read.
  virtual std::unique_ptr<T> Load(const MemoryStream& encoded, std::string_view name) = 0;
  virtual size_t SizeOf(const T& object) const = 0;

 private:
  static constexpr int kMaxBudgetEvictions = 17;

  Entry* FindByKey(const std::string& key) {
    for (Entry& entry : entries_) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }

  // Unheld entries lose a point and go at zero; then, while what nobody holds is at least
  // the limit, the unheld entry with the fewest hits (and then the lowest score) goes.
  void Evict() {
    for (Entry& entry : entries_) {
      if (entry.references == 0 && entry.score > 0) --entry.score;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.references == 0 && e.score == 0; });
    for (int round = 0; round < kMaxBudgetEvictions; ++round) {
      size_t unreferenced = UnreferencedSize();
      if (unreferenced == 0 || unreferenced < limit_) return;
      auto victim = entries_.end();
      int victimRank = INT_MAX;
      for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->references > 0) continue;
        int rank = std::min(entry->hits, Entry::kFullScore) * 256 + entry->score;
        if (rank < victimRank) {
          victimRank = rank;
          victim = entry;
        }
      }
      entries_.erase(victim);
    }
  }

  void ReleaseDetached(const T* object) {
    auto entry = std::find_if(detached_.begin(), detached_.end(),
                              [&](const Entry& e) { return e.object.get() == object; });
    if (entry != detached_.end() && --entry->references <= 0) detached_.erase(entry);
  }

  size_t limit_ = 0;
  std::vector<Entry> entries_;
  std::vector<Entry> detached_;  // cleared away while still held
};

}  // namespace nax
