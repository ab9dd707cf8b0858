/*
 * Entries hold a lowered key, a check value, and an offset and length into one shared store, and
 * each bucket lists entry indices. Lookups go through Find. It asks the key memo first, then scans
 * the key's bucket, and records the hit in lastFound_ for ValueBytes' fast path. Save and Load
 * share one walk, Sync, which handles a header and then a payload packed by PackStream and
 * scrambled. On reading, MeasureValues rebuilds each value's length from the sorted offsets, since
 * only offsets are stored.
 */
#include "data/hash_table.h"

#include <algorithm>
#include <array>
#include <optional>

#include "data/byte_scrambler.h"
#include "data/packed_stream.h"
#include "data/serializer.h"
#include "text/byte_words.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

constexpr size_t kMagicSize = 16;
constexpr std::string_view kWrittenMagic = "HashVer1.3";
constexpr std::string_view kOldMagic = "hashver1.2";
constexpr std::string_view kCurrentMagic = "hashver1.3";

// Whether the magic (text up to its first zero byte, case ignored) names the current
// version, which stores check values; nothing when it names no version this engine reads.
std::optional<bool> HasCheckValues(const std::array<uint8_t, kMagicSize>& field) {
  std::string_view magic(reinterpret_cast<const char*>(field.data()), field.size());
  // The written magic is zero-padded to the field; a field with no zero byte is compared whole.
  magic = magic.substr(0, magic.find('\0'));
  if (text::EqualsIgnoringCase(magic, kCurrentMagic)) return true;
  if (text::EqualsIgnoringCase(magic, kOldMagic)) return false;
  return std::nullopt;
}

// A key as asked for against a stored, lowered one; keys usually come lowered already.
bool SameKey(std::string_view stored, std::string_view key) {
  return text::SameBytes(stored, key) || text::EqualsIgnoringCase(stored, key);
}

}  // namespace

const std::string& HashTableLoadMessage(HashTableLoad result) {
  static const std::string none;
  switch (result) {
    case HashTableLoad::kLoaded:
      return none;
    case HashTableLoad::kWrongHeader:
      return "ファイルヘッダが異なります"_sj;
    case HashTableLoad::kWrongSize:
      return "ハッシュテーブルの大きさが異なります"_sj;
    case HashTableLoad::kBroken:
      return "ハッシュテーブルのデータが壊れています"_sj;
  }
  return none;
}

int32_t HashCheckValue(std::string_view loweredKey) {
  uint32_t sum = 0;
  for (size_t i = 0; i < loweredKey.size(); ++i) {
    // For "ab": 97 x (1 XOR 0xE7 = 230) + 98 x (2 XOR 0xE7 = 229) = 44752; on long keys the sum
    // wraps modulo 2^32.
    sum += uint32_t(uint8_t(loweredKey[i])) * uint32_t(((i + 1) % 256) ^ 0xE7);
  }
  return int32_t(sum);
}

// At least one bucket, so BucketIndex never takes a remainder by zero.
THashTable::THashTable(uint32_t bucketCount) : buckets_(bucketCount > 0 ? bucketCount : 1) {}

bool THashTable::Put(std::string_view key, std::span<const uint8_t> value) {
  // Checked before anything is made: the stream holds each key behind a 16-bit length.
  if (key.size() > kMaxKeyLength) return false;
  std::string lowered = text::ToLower(key);
  uint32_t index = Find(lowered);
  if (index == kNoEntry) {
    if (entries_.size() >= kMaxEntries) return false;
    index = uint32_t(entries_.size());
    // A new entry starts at the store's end with length 0, so the step below gives it room for any
    // non-empty value.
    entries_.push_back({lowered, HashCheckValue(lowered), store_.size(), 0});
    buckets_[BucketIndex(lowered)].push_back(index);
    cache_.Put(lowered, index);
  }
  Entry& entry = entries_[index];
  // Growing moves the value to the store's end and leaves its old bytes unused: an entry of length
  // 4 given 6 bytes gets an offset at the old store size, and the store grows by 6.
  if (value.size() > entry.length) {
    entry.offset = store_.size();
    entry.length = value.size();
    store_.resize(store_.size() + value.size());
  }
  // A shorter value fills the start of its slot; the slot keeps its length and its later bytes.
  std::copy(value.begin(), value.end(), store_.begin() + ptrdiff_t(entry.offset));
  return true;
}

bool THashTable::Get(std::string_view key, std::span<uint8_t> buffer) const {
  uint32_t index = Find(text::ToLower(key));
  if (index == kNoEntry) return false;
  const Entry& entry = entries_[index];
  // An empty buffer (the default) makes this a plain existence test.
  size_t copied = std::min<uint64_t>(buffer.size(), entry.length);
  auto value = store_.begin() + ptrdiff_t(entry.offset);
  std::copy(value, value + ptrdiff_t(copied), buffer.begin());
  std::fill(buffer.begin() + ptrdiff_t(copied), buffer.end(), 0);
  return true;
}

std::span<uint8_t> THashTable::ValueBytes(std::string_view key) {
  // The key asked for last is asked for again and again (the reader notes every line under
  // the same label), so it is tried first, without lowering the key.
  const bool again = lastFound_ < entries_.size() && SameKey(entries_[lastFound_].key, key);
  // The bound check also covers an index left over from before a Clear, when entries_ is empty.
  const uint32_t index = again ? lastFound_ : Find(text::ToLower(key));
  if (index == kNoEntry) return {};
  const Entry& entry = entries_[index];
  return std::span<uint8_t>(store_).subspan(size_t(entry.offset), size_t(entry.length));
}

std::vector<std::string> THashTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const std::vector<uint32_t>& bucket : buckets_) {
    // Keys come in bucket order, not in the order they were put.
    for (uint32_t index : bucket) keys.push_back(entries_[index].key);
  }
  return keys;
}

void THashTable::Clear() {
  for (std::vector<uint32_t>& bucket : buckets_) bucket.clear();
  entries_.clear();
  store_.clear();
  cache_.Clear();
}

uint32_t THashTable::Find(const std::string& loweredKey) const {
  uint32_t cached = cache_.Find(loweredKey, kNoEntry);
  // Every hit is recorded in lastFound_, the entry ValueBytes tries first on its next call.
  if (cached != kNoEntry) return lastFound_ = cached;
  int32_t check = HashCheckValue(loweredKey);
  for (uint32_t index : buckets_[BucketIndex(loweredKey)]) {
    const Entry& entry = entries_[index];
    // Entries read from an older stream carry check -1 and are compared by key alone.
    if ((entry.check == check || entry.check == -1) && entry.key == loweredKey) {
      cache_.Put(loweredKey, index);
      return lastFound_ = index;
    }
  }
  return kNoEntry;
}

// The key sum: byte x ((index + 1) mod 256) over the lowered key, which is the name hash.
size_t THashTable::BucketIndex(const std::string& loweredKey) const {
  return text::NameHash(loweredKey) % buckets_.size();
}

bool THashTable::Save(MemoryStream& out) const {
  MemoryStream stream;
  Serializer writer = Serializer::Writing(stream);
  // Writing into a separate stream first means nothing reaches `out` when packing fails.
  if (const_cast<THashTable*>(this)->Sync(writer) != HashTableLoad::kLoaded) return false;
  out.Write(stream.Bytes());
  return true;
}

HashTableLoad THashTable::Load(MemoryStream& in) {
  Serializer reader = Serializer::Reading(in);
  HashTableLoad result = Sync(reader);
  // A failed read may have left a partial index, so it is dropped.
  if (result != HashTableLoad::kLoaded) Clear();
  return result;
}

// The header (magic, bucket count, entry count, store size, payload size), then the
// payload: the index and the store, packed and scrambled.
HashTableLoad THashTable::Sync(Serializer& s) {
  // A read starts from an empty table so the buckets fill only with what the stream holds.
  if (s.IsReading()) Clear();
  std::array<uint8_t, kMagicSize> magic{};
  std::copy(kWrittenMagic.begin(), kWrittenMagic.end(), magic.begin());
  std::vector<uint8_t> packed;
  // The payload is packed before the header is written, so its size can go into the header.
  if (s.IsWriting() && !PackPayload(packed)) return HashTableLoad::kBroken;
  uint32_t bucketCount = BucketCount();
  uint32_t entryCount = uint32_t(entries_.size());  // a read takes the index's own counts
  uint32_t storeSize = uint32_t(store_.size());
  uint32_t packedSize = uint32_t(packed.size());
  s.Bytes(magic);
  s.U32(bucketCount);
  s.U32(entryCount);
  s.U32(storeSize);
  s.U32(packedSize);
  const std::optional<bool> withChecks = HasCheckValues(magic);
  if (!s.Ok() || !withChecks) return HashTableLoad::kWrongHeader;
  // On reading, bucketCount now holds the written count; entries are placed by hash modulo the
  // count, so another count would not find them.
  if (bucketCount != BucketCount()) return HashTableLoad::kWrongSize;
  // The payload size is checked against the bytes left before the buffer is sized to it.
  if (s.IsReading() && !s.Check(packedSize <= s.Stream().Remaining())) {
    return HashTableLoad::kBroken;
  }
  packed.resize(packedSize);
  s.Bytes(packed);
  if (s.IsWriting()) return HashTableLoad::kLoaded;
  return UnpackPayload(std::move(packed), storeSize, *withChecks);
}

bool THashTable::PackPayload(std::vector<uint8_t>& packed) {
  MemoryStream payload;
  Serializer writer = Serializer::Writing(payload);
  SyncPayload(writer, store_.size(), true);
  std::optional<std::vector<uint8_t>> bytes = PackStream(payload.Bytes());
  if (!bytes) return false;
  packed = std::move(*bytes);
  ScrambleBytes(packed, kEngineScrambleSeed);
  return true;
}

HashTableLoad THashTable::UnpackPayload(std::vector<uint8_t> packed, uint64_t storeSize,
                                        bool withChecks) {
  UnscrambleBytes(packed, kEngineScrambleSeed);
  std::optional<std::vector<uint8_t>> bytes = UnpackStream(packed);
  if (!bytes) return HashTableLoad::kBroken;
  MemoryStream payload(std::move(*bytes));
  Serializer reader = Serializer::Reading(payload);
  return SyncPayload(reader, storeSize, withChecks);
}

// The index (bucket by bucket: a 16-bit count, then key, offset and check value of each
// entry) followed by the data store, which is the payload's last `storeSize` bytes.
HashTableLoad THashTable::SyncPayload(Serializer& s, uint64_t storeSize, bool withChecks) {
  // Checked first so the index end computed below cannot wrap below zero.
  if (s.IsReading() && !s.Check(storeSize <= s.Stream().Size())) return HashTableLoad::kBroken;
  for (std::vector<uint32_t>& bucket : buckets_) {
    if (!SyncBucket(s, bucket, storeSize, withChecks)) return HashTableLoad::kBroken;
  }
  if (s.IsReading()) {
    const size_t indexEnd = s.Stream().Size() - storeSize;
    if (!s.Check(s.Position() <= indexEnd)) return HashTableLoad::kBroken;
    // Any bytes between the index and the store are skipped.
    s.SeekTo(indexEnd);
    store_.resize(storeSize);
  }
  s.Bytes(store_);
  if (s.IsReading()) MeasureValues();
  return s.Ok() ? HashTableLoad::kLoaded : HashTableLoad::kBroken;
}

bool THashTable::SyncBucket(Serializer& s, std::vector<uint32_t>& bucket, uint64_t storeSize,
                            bool withChecks) {
  uint16_t count = uint16_t(bucket.size());
  s.U16(count);
  if (s.IsReading() && s.Check(entries_.size() + count <= kMaxEntries)) {
    for (uint16_t i = 0; i < count; ++i) {
      bucket.push_back(uint32_t(entries_.size()));
      // Check value -1 stays for streams without check values, where the field is not read.
      entries_.push_back(Entry{.check = -1});
    }
  }
  for (uint32_t index : bucket) {
    Entry& entry = entries_[index];
    s.String16(entry.key);
    s.U64(entry.offset);
    if (withChecks) s.I32(entry.check);
    // An offset past the store would let MeasureValues and ValueBytes reach outside it; an offset
    // equal to the store size gives an empty value.
    if (!s.Check(entry.offset <= storeSize)) return false;
    // Keys are lowered on reading, since Find compares them with lowered keys exactly.
    if (s.IsReading()) entry.key = text::ToLower(entry.key);
  }
  return s.Ok();
}

// Values follow one another in the store, so each one reaches up to the next offset.
void THashTable::MeasureValues() {
  std::vector<uint64_t> starts;
  starts.reserve(entries_.size() + 1);
  for (const Entry& entry : entries_) starts.push_back(entry.offset);
  // The store size closes the list as the end of the last value.
  starts.push_back(store_.size());
  std::sort(starts.begin(), starts.end());
  for (Entry& entry : entries_) {
    auto next = std::upper_bound(starts.begin(), starts.end(), entry.offset);
    // For offsets 0, 4 and 10 in a 16-byte store, the sorted starts 0, 4, 10, 16 give lengths 4, 6
    // and 6; entries sharing an offset get the same length, since upper_bound skips equal starts.
    entry.length = (next == starts.end() ? store_.size() : *next) - entry.offset;
  }
}

}  // namespace nax
