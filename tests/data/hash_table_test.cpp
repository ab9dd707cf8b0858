/*
 * Tests the keyed byte stores. TStringCache overwrites its slots in turn unless a key already
 * holds one. THashTable stores values under keys whose ASCII letters fold to one case, in a fixed
 * number of buckets, and saves and loads them as a stream. TLabelLog keeps an integer per label.
 * CraftedStream writes a saved table by hand: a 16-byte magic field, four 32-bit counts (buckets,
 * entries, store bytes, packed bytes), then a payload that is packed and scrambled with the engine
 * seed. The payload holds a per-bucket index of keys and store offsets, then the store. Digest
 * tests pin the saved bytes so that earlier saves still load.
 */
#include "data/hash_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/byte_scrambler.h"
#include "data/label_log.h"
#include "data/packed_stream.h"
#include "data/string_cache.h"
#include "tests/data/byte_digest.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using Bytes = std::vector<uint8_t>;
using text::operator""_sj;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The 0xEE fill shows any byte that Get leaves unwritten. Returns "(none)" when Get reports no
// key.
std::string ValueOf(const THashTable& table, std::string_view key, size_t length) {
  Bytes buffer(length, 0xEE);
  if (!table.Get(key, buffer)) return "(none)";
  return std::string(buffer.begin(), buffer.end());
}

// One index record: a key and the offset of its value in the store.
struct IndexEntry {
  std::string key;
  uint64_t offset;
};

// A stream as another writer would make it: `magic`, a one-bucket index without check
// values (the older version) unless `withChecks`, and the store.
Bytes CraftedStream(std::string_view magic, uint32_t buckets, const std::vector<IndexEntry>& index,
                    bool withChecks, std::string_view store) {
  MemoryStream payload;
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    // Each bucket begins with a 16-bit entry count, and only bucket 0 receives entries here.
    payload.WriteU16(bucket == 0 ? uint16_t(index.size()) : 0);
    for (const IndexEntry& entry : bucket == 0 ? index : std::vector<IndexEntry>{}) {
      payload.WriteString16(entry.key);
      payload.WriteU64(entry.offset);
      // Check values appear only in the newer layout.
      if (withChecks) payload.WriteI32(HashCheckValue(entry.key));
    }
  }
  payload.WriteBytes(store);
  // Packing happens before scrambling, so a reader must unscramble first and then unpack.
  Bytes packed = *PackStream(payload.Bytes());
  ScrambleBytes(packed, kEngineScrambleSeed);
  MemoryStream out;
  std::string field(magic);
  // The magic is padded with zero bytes to fill its 16-byte field.
  field.resize(16, '\0');
  out.WriteBytes(field);
  out.WriteU32(buckets);
  out.WriteU32(uint32_t(index.size()));
  out.WriteU32(uint32_t(store.size()));
  out.WriteU32(uint32_t(packed.size()));
  out.Write(packed);
  return out.TakeBytes();
}

TEST(StringCache, OverwritesRoundRobinAndFindsByExactKey) {
  // Two slots, so a third distinct key must overwrite one of them.
  TStringCache<int> cache(2);
  cache.Put("a", 1);
  cache.Put("b", 2);
  cache.Put("a", 10);  // the slot holding the key, not the next in turn
  EXPECT_EQ(cache.Find("a", -1), 10);
  // "c" takes slot 0 and evicts "a", because rewriting "a" did not advance the turn.
  cache.Put("c", 3);  // the turn had stayed at the first slot
  EXPECT_EQ(cache.Find("a", -1), -1);
  EXPECT_EQ(cache.Find("b", -1), 2);
  EXPECT_EQ(cache.Find("c", -1), 3);
  // Cache keys match exactly, with no case folding.
  EXPECT_EQ(cache.Find("C", -1), -1);
  cache.Remove("b");
  EXPECT_EQ(cache.Find("b", -1), -1);
  cache.Clear();
  EXPECT_EQ(cache.Find("c", -1), -1);
}

TEST(HashTable, KeySumBucketAndCheckValue) {
  EXPECT_EQ(text::NameHash("ab"), 293u);
  EXPECT_EQ(HashCheckValue("ab"), 44752);
  // "ab" lands in bucket 37 and "a" in 97: keys come bucket by bucket.
  THashTable table(256);
  table.Put("a", BytesOf("1"));
  table.Put("ab", BytesOf("2"));
  EXPECT_EQ(table.Keys(), (std::vector<std::string>{"ab", "a"}));
}

TEST(HashTable, KeysIgnoreCaseButNeverTouchTrailBytes) {
  THashTable table(256);
  EXPECT_TRUE(table.Put("Label", BytesOf("one")));
  // The second Put replaces the first value, because "Label" and "label" fold to one key.
  EXPECT_TRUE(table.Put("label", BytesOf("two")));
  EXPECT_TRUE(table.Put("ア"_sj, BytesOf("kana")));  // 83 41: folding 41 would make ヂ
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_EQ(ValueOf(table, "LABEL", 3), "two");
  EXPECT_EQ(ValueOf(table, "ア"_sj, 4), "kana");
  EXPECT_EQ(ValueOf(table, "ヂ"_sj, 4), "(none)");
  // Get without a buffer only reports whether the key exists.
  EXPECT_FALSE(table.Get("labels"));
}

TEST(HashTable, ValuesStayApartWhenTheyGrowOrShrink) {
  THashTable table(16);
  table.Put("first", BytesOf("AAAA"));
  table.Put("second", BytesOf("BBBB"));
  table.Put("first", BytesOf("CCCCCCCC"));  // longer: moved, the neighbour untouched
  table.Put("second", BytesOf("dd"));       // shorter: in place
  EXPECT_EQ(ValueOf(table, "first", 8), "CCCCCCCC");
  // The shorter value is written over the first two bytes in place, so reading 4 bytes still shows
  // the "BB" left from before.
  EXPECT_EQ(ValueOf(table, "second", 4), "ddBB");
  EXPECT_EQ(ValueOf(table, "second", 6), std::string("ddBB\0\0", 6));  // beyond the value
}

TEST(HashTable, HoldsAtMost65535Entries) {
  // The limit counts entries across all buckets, not per bucket.
  THashTable table(4096);
  for (int i = 0; i < 65535; ++i) ASSERT_TRUE(table.Put(std::to_string(i), BytesOf("v")));
  EXPECT_FALSE(table.Put("one more", BytesOf("v")));
  EXPECT_TRUE(table.Put("17", BytesOf("w")));  // an existing key can still change
  EXPECT_EQ(ValueOf(table, "17", 1), "w");
  // A key of 0x10000 bytes is refused; a 16-bit length field can state at most 65535.
  EXPECT_FALSE(table.Put(std::string(0x10000, 'k'), BytesOf("v")));
}

TEST(HashTable, SavesAndLoadsItsContents) {
  THashTable table(256);
  for (int i = 0; i < 300; ++i) {
    table.Put("Key" + std::to_string(i), BytesOf(std::to_string(i * i)));
  }
  table.Put("画像\\背景"_sj, BytesOf("sjis"));
  table.Put("key5", BytesOf("a longer value than before"));
  MemoryStream stream;
  ASSERT_TRUE(table.Save(stream));
  // Bytes after the table show whether Load reads exactly the saved length.
  stream.WriteBytes("after");

  THashTable loaded(256);
  // This entry must be gone after Load, since loading replaces the whole contents.
  loaded.Put("stale", BytesOf("x"));
  stream.Seek(0);
  EXPECT_EQ(loaded.Load(stream), HashTableLoad::kLoaded);
  EXPECT_EQ(loaded.Keys(), table.Keys());
  // The value is 17 * 17 = 289, and the key matches in upper case.
  EXPECT_EQ(ValueOf(loaded, "KEY17", 3), "289");
  EXPECT_EQ(ValueOf(loaded, "key5", 26), "a longer value than before");
  EXPECT_EQ(ValueOf(loaded, "画像\\背景"_sj, 4), "sjis");
  EXPECT_FALSE(loaded.Get("stale"));
  std::string rest;
  EXPECT_TRUE(stream.ReadBytes(rest, 5));
  EXPECT_EQ(rest, "after");
}

TEST(HashTable, ReadsTheOlderVersionWithoutCheckValues) {
  // Offsets 0 and 2 split "xxyyyy": "Old" gets "xx" up to the next offset, and "new" gets "yyyy"
  // up to the end of the store.
  Bytes stream = CraftedStream("HASHVER1.2", 1, {{"Old", 0}, {"new", 2}}, false, "xxyyyy");
  MemoryStream in(stream);
  THashTable table(1);
  ASSERT_EQ(table.Load(in), HashTableLoad::kLoaded);
  EXPECT_EQ(ValueOf(table, "old", 2), "xx");
  EXPECT_EQ(ValueOf(table, "NEW", 4), "yyyy");
  EXPECT_EQ(ValueOf(table, "NEW", 5), std::string("yyyy\0", 5));  // the last value ends the store
}

TEST(HashTable, RefusedStreamsLeaveTheTableEmpty) {
  struct Row {
    const char* what;
    Bytes stream;
    HashTableLoad result;
  };
  const Row rows[] = {
      {"unknown magic", CraftedStream("HashVer1.4", 1, {}, true, ""), HashTableLoad::kWrongHeader},
      {"too short for a header", BytesOf("HashVer1.3"), HashTableLoad::kWrongHeader},
      {"other bucket count", CraftedStream("HashVer1.3", 2, {}, true, ""),
       HashTableLoad::kWrongSize},
      {"offset past the store", CraftedStream("HashVer1.3", 1, {{"a", 5}}, true, "abcd"),
       HashTableLoad::kBroken},
      {"payload cut short",
       [] {
         Bytes b = CraftedStream("HashVer1.3", 1, {{"a", 0}}, true, "abcd");
         b.pop_back();
         return b;
       }(),
       HashTableLoad::kBroken},
  };
  for (const Row& row : rows) {
    THashTable table(1);
    // This entry must not survive a refused Load.
    table.Put("kept?", BytesOf("no"));
    MemoryStream in(row.stream);
    EXPECT_EQ(table.Load(in), row.result) << row.what;
    EXPECT_EQ(table.Count(), 0u) << row.what;
  }
  EXPECT_EQ(HashTableLoadMessage(HashTableLoad::kWrongHeader), "ファイルヘッダが異なります"_sj);
  EXPECT_EQ(HashTableLoadMessage(HashTableLoad::kWrongSize),
            "ハッシュテーブルの大きさが異なります"_sj);
}

TEST(LabelLog, KeepsTheHighestValueUnlessForced) {
  TLabelLog log;
  // A label that was never set reads as -1.
  EXPECT_EQ(log.Value("scene"), -1);
  EXPECT_TRUE(log.Set("Scene", 10, false));
  EXPECT_FALSE(log.Set("scene", 5, false));
  // An unforced Set only raises the value; an equal value is not an update and returns false.
  EXPECT_FALSE(log.Set("scene", 10, false));
  EXPECT_EQ(log.Value("SCENE"), 10);
  // A forced Set writes even a lower value.
  EXPECT_TRUE(log.Set("scene", 5, true));
  EXPECT_EQ(log.Value("scene"), 5);
  // A new label takes any value, even a negative one.
  EXPECT_TRUE(log.Set("negative", -7, false));
  EXPECT_EQ(log.Value("negative"), -7);
}

TEST(LabelLog, SurvivesSaveAndLoad) {
  TLabelLog log;
  log.Set("start.s@@top", 12, false);
  log.Set("bg01.png", 0xFFFFFF, true);
  MemoryStream stream;
  ASSERT_TRUE(log.Save(stream));
  stream.Seek(0);
  TLabelLog loaded;
  ASSERT_EQ(loaded.Load(stream), HashTableLoad::kLoaded);
  EXPECT_EQ(loaded.Value("START.S@@TOP"), 12);
  EXPECT_EQ(loaded.Value("bg01.png"), 0xFFFFFF);
  EXPECT_EQ(loaded.Count(), 2u);
}

// Saved data of earlier builds must still load: the bytes of a table and a log never change.
TEST(RecordBytes, HashTableAndLabelLogKeepTheirLayout) {
  // Seven buckets, a key whose trail byte is 0x5C, an empty value, and a longer replacement for
  // "Alpha" together cover the layout cases.
  THashTable table(7);
  table.Put("Alpha", BytesOf("first value"));
  table.Put("\x83\x5C", BytesOf("x"));
  table.Put("beta", BytesOf(""));
  table.Put("alpha", BytesOf("longer first value"));
  MemoryStream stream;
  ASSERT_TRUE(table.Save(stream));
  EXPECT_EQ(testing::ByteDigest(stream.Bytes()), "127:02afeed091911296");
  TLabelLog log;
  log.Set("main.s@@top", 12, false);
  log.Set("MAIN.S@@end", -1, true);
  MemoryStream logStream;
  ASSERT_TRUE(log.Save(logStream));
  EXPECT_EQ(testing::ByteDigest(logStream.Bytes()), "127:48d2e985350dc0b3");
}

}  // namespace
}  // namespace nax
