#include "data/hash_table.h"

#include <algorithm>
#include <array>

#include "data/byte_scrambler.h"
#include "data/packed_stream.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

constexpr size_t kMagicSize = 16;
constexpr std::string_view kWrittenMagic = "HashVer1.3";
constexpr std::string_view kOldMagic = "hashver1.2";
constexpr std::string_view kCurrentMagic = "hashver1.3";

struct StreamHeader {
  bool withChecks = true;  // the older version stores no check values
  uint32_t bucketCount = 0;
  uint32_t storeSize = 0;
  uint32_t payloadSize = 0;
};

// The magic is compared as text up to its first zero byte, ignoring case.
bool ReadHeader(MemoryStream& in, StreamHeader& header) {
  std::string magic;
  if (!in.ReadBytes(magic, kMagicSize)) return false;
  magic.resize(std::min(magic.find('\0'), magic.size()));
  bool current = text::EqualsIgnoringCase(magic, kCurrentMagic);
  if (!current && !text::EqualsIgnoringCase(magic, kOldMagic)) return false;
  header.withChecks = current;
  uint32_t entryCount;  // the index's own counts are what the table takes
  return in.ReadU32(header.bucketCount) && in.ReadU32(entryCount) &&
         in.ReadU32(header.storeSize) && in.ReadU32(header.payloadSize);
}

}  // namespace

const std::string& HashTableLoadMessage(HashTableLoad result) {
  static const std::string none;
  switch (result) {
    case HashTableLoad::kLoaded: return none;
    case HashTableLoad::kWrongHeader: return "ファイルヘッダが異なります"_sj;
    case HashTableLoad::kWrongSize: return "ハッシュテーブルの大きさが異なります"_sj;
    case HashTableLoad::kBroken: return "ハッシュテーブルのデータが壊れています"_sj;
  }
  return none;
}

int32_t HashCheckValue(std::string_view loweredKey) {
  uint32_t sum = 0;
  for (size_t i = 0; i < loweredKey.size(); ++i) {
    sum += uint32_t(uint8_t(loweredKey[i])) * uint32_t(((i + 1) % 256) ^ 0xE7);
  }
  return int32_t(sum);
}

THashTable::THashTable(uint32_t bucketCount) : buckets_(bucketCount > 0 ? bucketCount : 1) {}

bool THashTable::Put(std::string_view key, std::span<const uint8_t> value) {
  if (key.size() > kMaxKeyLength) return false;
  std::string lowered = text::ToLower(key);
  uint32_t index = Find(lowered);
  if (index == kNoEntry) {
    if (entries_.size() >= kMaxEntries) return false;
    index = uint32_t(entries_.size());
    entries_.push_back({lowered, HashCheckValue(lowered), store_.size(), 0});
    buckets_[BucketIndex(lowered)].push_back(index);
    cache_.Put(lowered, index);
  }
  Entry& entry = entries_[index];
  if (value.size() > entry.length) {
    entry.offset = store_.size();
    entry.length = value.size();
    store_.resize(store_.size() + value.size());
  }
  std::copy(value.begin(), value.end(), store_.begin() + ptrdiff_t(entry.offset));
  return true;
}

bool THashTable::Get(std::string_view key, std::span<uint8_t> buffer) const {
  uint32_t index = Find(text::ToLower(key));
  if (index == kNoEntry) return false;
  const Entry& entry = entries_[index];
  size_t copied = std::min<uint64_t>(buffer.size(), entry.length);
  auto value = store_.begin() + ptrdiff_t(entry.offset);
  std::copy(value, value + ptrdiff_t(copied), buffer.begin());
  std::fill(buffer.begin() + ptrdiff_t(copied), buffer.end(), 0);
  return true;
}

std::vector<std::string> THashTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const std::vector<uint32_t>& bucket : buckets_) {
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
  if (cached != kNoEntry) return cached;
  int32_t check = HashCheckValue(loweredKey);
  for (uint32_t index : buckets_[BucketIndex(loweredKey)]) {
    const Entry& entry = entries_[index];
    if ((entry.check == check || entry.check == -1) && entry.key == loweredKey) {
      cache_.Put(loweredKey, index);
      return index;
    }
  }
  return kNoEntry;
}

// The key sum: byte x ((index + 1) mod 256) over the lowered key, which is the name hash.
size_t THashTable::BucketIndex(const std::string& loweredKey) const {
  return text::NameHash(loweredKey) % buckets_.size();
}

bool THashTable::Save(MemoryStream& out) const {
  MemoryStream payload;
  for (const std::vector<uint32_t>& bucket : buckets_) {
    payload.WriteU16(uint16_t(bucket.size()));
    for (uint32_t index : bucket) {
      const Entry& entry = entries_[index];
      payload.WriteString16(entry.key);
      payload.WriteU64(entry.offset);
      payload.WriteI32(entry.check);
    }
  }
  payload.Write(store_);
  std::optional<std::vector<uint8_t>> packed = PackStream(payload.Bytes());
  if (!packed) return false;
  ScrambleBytes(*packed, kEngineScrambleSeed);

  std::array<char, kMagicSize> magic{};
  std::copy(kWrittenMagic.begin(), kWrittenMagic.end(), magic.begin());
  out.Write(magic.data(), magic.size());
  out.WriteU32(BucketCount());
  out.WriteU32(uint32_t(entries_.size()));
  out.WriteU32(uint32_t(store_.size()));
  out.WriteU32(uint32_t(packed->size()));
  out.Write(*packed);
  return true;
}

HashTableLoad THashTable::Load(MemoryStream& in) {
  Clear();
  StreamHeader header;
  if (!ReadHeader(in, header)) return HashTableLoad::kWrongHeader;
  if (header.bucketCount != BucketCount()) return HashTableLoad::kWrongSize;
  if (header.payloadSize > in.Remaining()) return HashTableLoad::kBroken;
  std::vector<uint8_t> packed(header.payloadSize);
  in.Read(packed.data(), packed.size());
  UnscrambleBytes(packed, kEngineScrambleSeed);
  std::optional<std::vector<uint8_t>> payload = UnpackStream(packed);
  if (!payload) return HashTableLoad::kBroken;
  HashTableLoad result = ReadPayload(std::move(*payload), header.storeSize, header.withChecks);
  if (result != HashTableLoad::kLoaded) Clear();
  return result;
}

// The index (bucket by bucket: a 16-bit count, then key, offset and check value of each
// entry) followed by the data store, which is the payload's last `storeSize` bytes.
HashTableLoad THashTable::ReadPayload(std::vector<uint8_t> payload, uint64_t storeSize,
                                      bool withChecks) {
  if (storeSize > payload.size()) return HashTableLoad::kBroken;
  const size_t indexEnd = payload.size() - storeSize;
  MemoryStream index(std::move(payload));
  for (std::vector<uint32_t>& bucket : buckets_) {
    uint16_t count;
    if (!index.ReadU16(count) || entries_.size() + count > kMaxEntries) {
      return HashTableLoad::kBroken;
    }
    for (uint16_t i = 0; i < count; ++i) {
      Entry entry;
      entry.check = -1;
      if (!index.ReadString16(entry.key) || !index.ReadU64(entry.offset) ||
          (withChecks && !index.ReadI32(entry.check)) || entry.offset > storeSize) {
        return HashTableLoad::kBroken;
      }
      entry.key = text::ToLower(entry.key);
      bucket.push_back(uint32_t(entries_.size()));
      entries_.push_back(std::move(entry));
    }
  }
  if (index.Position() > indexEnd) return HashTableLoad::kBroken;
  const std::vector<uint8_t>& bytes = index.Bytes();
  store_.assign(bytes.begin() + ptrdiff_t(indexEnd), bytes.end());
  MeasureValues();
  return HashTableLoad::kLoaded;
}

// Values follow one another in the store, so each one reaches up to the next offset.
void THashTable::MeasureValues() {
  std::vector<uint64_t> starts;
  starts.reserve(entries_.size() + 1);
  for (const Entry& entry : entries_) starts.push_back(entry.offset);
  starts.push_back(store_.size());
  std::sort(starts.begin(), starts.end());
  for (Entry& entry : entries_) {
    auto next = std::upper_bound(starts.begin(), starts.end(), entry.offset);
    entry.length = (next == starts.end() ? store_.size() : *next) - entry.offset;
  }
}

}  // namespace nax
