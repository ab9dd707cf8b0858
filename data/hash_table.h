// THashTable: a persistent map from a case-insensitive key to a block of bytes. Values lie
// one after another in one growing data store and are found by offset, never by address;
// a small memo of recent keys sits in front of the buckets. The table saves itself as a
// header followed by a packed, scrambled payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory_stream.h"
#include "data/string_cache.h"

namespace nax {

class Serializer;

enum class HashTableLoad {
  kLoaded,
  kWrongHeader,  // not a hash-table stream of a version this engine reads
  kWrongSize,    // written by a table with another bucket count
  kBroken,       // the payload is cut short or does not unpack to a valid index
};

// What a failed load reports (CP932); empty for kLoaded.
const std::string& HashTableLoadMessage(HashTableLoad result);

// The check value that tells keys of one bucket apart quickly, over the lowered key:
// sum of byte x (((index + 1) mod 256) XOR 0xE7), as a 32-bit integer.
int32_t HashCheckValue(std::string_view loweredKey);

class THashTable {
 public:
  static constexpr size_t kMaxEntries = 65535;
  static constexpr size_t kMaxKeyLength = 0xFFFF;
  static constexpr size_t kCacheSlots = 32;

  // A bucket count of 0 is taken as 1.
  explicit THashTable(uint32_t bucketCount);

  // Stores `value` under `key`. An existing value is overwritten in place, or, when the new
  // value is longer than its slot, moved to the end of the store so no neighbour is
  // touched. False for a new key once kMaxEntries exist, and for a key that a stream could
  // not hold (longer than kMaxKeyLength bytes).
  bool Put(std::string_view key, std::span<const uint8_t> value);
  // True when the key exists; then copies its value into `buffer`, as much as fits, and
  // zero-fills what the value does not cover.
  bool Get(std::string_view key, std::span<uint8_t> buffer = {}) const;
  // The bytes the key's value occupies, to read or overwrite in place (a value's slot may
  // be longer than the value last put); empty when the key does not exist.
  std::span<uint8_t> ValueBytes(std::string_view key);
  // Every key (lowered), bucket by bucket.
  std::vector<std::string> Keys() const;
  void Clear();

  size_t Count() const { return entries_.size(); }
  uint32_t BucketCount() const { return uint32_t(buckets_.size()); }

  // Appends the stream form; false (and nothing written) when index and store together
  // pass the packed stream's size limit.
  bool Save(MemoryStream& out) const;
  // Replaces the contents from the stream at its position; anything but kLoaded leaves
  // the table empty.
  HashTableLoad Load(MemoryStream& in);
  // The one walk of the stream form behind Save and Load (a read replaces the contents).
  HashTableLoad Sync(Serializer& s);

 private:
  struct Entry {
    std::string key;      // lowered
    int32_t check = 0;    // -1 matches any key (entries of the older stream version)
    uint64_t offset = 0;  // into store_
    uint64_t length = 0;  // bytes the value may occupy at `offset`
  };
  static constexpr uint32_t kNoEntry = UINT32_MAX;

  uint32_t Find(const std::string& loweredKey) const;
  size_t BucketIndex(const std::string& loweredKey) const;
  bool PackPayload(std::vector<uint8_t>& packed);
  HashTableLoad UnpackPayload(std::vector<uint8_t> packed, uint64_t storeSize, bool withChecks);
  HashTableLoad SyncPayload(Serializer& s, uint64_t storeSize, bool withChecks);
  bool SyncBucket(Serializer& s, std::vector<uint32_t>& bucket, uint64_t storeSize,
                  bool withChecks);
  void MeasureValues();

  std::vector<std::vector<uint32_t>> buckets_;  // indices into entries_
  std::vector<Entry> entries_;
  std::vector<uint8_t> store_;
  mutable TStringCache<uint32_t> cache_{kCacheSlots};  // lowered key -> index into entries_
  mutable uint32_t lastFound_ = kNoEntry;              // the entry Find found last
};

}  // namespace nax
