/*
 * Tests TCache, which shares one decoded object per name, ignoring case, among holders counted by
 * Acquire and Release. Each entry keeps a reference count, a hit count and a score. Release and
 * SetLimit each run an eviction pass. A pass lowers unheld scores and drops unheld entries that
 * have aged out, carry a "$$$" name or push unheld bytes past the limit, fewest hits first.
 * TextCache decodes stream bytes into a string, so sizes are plain byte counts.
 */
#include "data/resource_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace nax {
namespace {

// Decodes an object as its encoded text; "bad" cannot be decoded. Counts its loads.
class TextCache : public TCache<std::string> {
 public:
  // Counts calls to Load, so a test can tell a cache hit from a fresh decode.
  int loads = 0;

 protected:
  // A null result is the cache's signal that decoding failed. The returned string's size is what
  // TotalSize and UnreferencedSize add up.
  std::unique_ptr<std::string> Load(const MemoryStream& encoded, std::string_view) override {
    ++loads;
    if (encoded.View() == "bad") return nullptr;
    return std::make_unique<std::string>(encoded.View());
  }
  size_t SizeOf(const std::string& object) const override { return object.size(); }
};

// A stream holding `text` followed by a marker, so the position after a read shows.
std::string* AcquireText(TextCache& cache, std::string_view name, std::string_view text,
                         size_t* position = nullptr) {
  // The "|" after the text shows whether Acquire moved the stream exactly `text.size()` bytes,
  // neither stopping short nor reading the marker.
  MemoryStream stream(std::string(text) + "|");
  std::string* object = cache.Acquire(stream, text.size(), name);
  if (position) *position = stream.Position();
  return object;
}

// Linear search over the live entries. A null result means the entry was evicted or never added.
const TCacheListObject<std::string>* EntryNamed(const TextCache& cache, std::string_view key) {
  for (const auto& entry : cache.Entries()) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

// The second name matches ignoring case, so it hits. The object keeps the first bytes and Load ran
// only once, yet the stream still skips the 11 bytes it was given. Both acquires count as hits and
// references, and the stored key is lower case.
TEST(ResourceCache, NamesDifferingInCaseShareOneObject) {
  TextCache cache;
  size_t first, second;
  std::string* a = AcquireText(cache, "Image\\BG01.png", "pixels", &first);
  std::string* b = AcquireText(cache, "image\\bg01.PNG", "other bytes", &second);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(*b, "pixels");
  EXPECT_EQ(cache.loads, 1);
  EXPECT_EQ(first, 6u);    // past the object's bytes
  EXPECT_EQ(second, 11u);  // a hit moves on as if it had read them
  const auto* entry = EntryNamed(cache, "image\\bg01.png");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->references, 2);
  EXPECT_EQ(entry->hits, 2);
  EXPECT_EQ(cache.TotalSize(), 6u);
  EXPECT_EQ(cache.UnreferencedSize(), 0u);
  cache.Release(a);
  cache.Release(b);
}

// 99 is overwritten with 0, which shows Acquire rewound the stream after the failed decode. A size
// longer than the stream fails without calling Load, and neither failure leaves an entry.
TEST(ResourceCache, FailedLoadsLeaveTheStreamWhereItWas) {
  TextCache cache;
  size_t position = 99;
  EXPECT_EQ(AcquireText(cache, "x.png", "bad", &position), nullptr);
  EXPECT_EQ(position, 0u);
  MemoryStream shortStream("abc");
  EXPECT_EQ(cache.Acquire(shortStream, 4, "y.png"), nullptr);  // longer than the stream
  EXPECT_EQ(shortStream.Position(), 0u);
  EXPECT_TRUE(cache.Entries().empty());
}

// With the limit at its initial value, Release evicts its entry at once, while the still-held "b"
// stays.
TEST(ResourceCache, LimitZeroKeepsNothingUnheld) {
  TextCache cache;
  std::string* a = AcquireText(cache, "a", "aaaa");
  std::string* b = AcquireText(cache, "b", "bb");
  cache.Release(a);
  ASSERT_EQ(cache.Entries().size(), 1u);
  EXPECT_EQ(cache.Entries()[0].key, "b");
  cache.Release(b);
  EXPECT_TRUE(cache.Entries().empty());
}

// A "$$$" name is dropped by the pass its own Release runs, even under a large limit. Other
// entries start at score 255 on release and lose one point per pass, so after 254 SetLimit calls
// "kept" sits at 1 and the next pass removes it.
TEST(ResourceCache, UnheldEntriesAgeOutUnlessTheyAreMadeUp) {
  TextCache cache;
  cache.SetLimit(1 << 20);
  cache.Release(AcquireText(cache, "$$$screen", "made up"));
  EXPECT_EQ(EntryNamed(cache, "$$$screen"), nullptr);  // gone at the release's own eviction

  cache.Release(AcquireText(cache, "kept", "kept"));
  EXPECT_EQ(EntryNamed(cache, "kept")->score, 255);
  for (int i = 0; i < 254; ++i) cache.SetLimit(1 << 20);
  ASSERT_NE(EntryNamed(cache, "kept"), nullptr);
  EXPECT_EQ(EntryNamed(cache, "kept")->score, 1);
  cache.SetLimit(1 << 20);
  EXPECT_EQ(EntryNamed(cache, "kept"), nullptr);
}

// "old" reaches score 1 after 254 passes. The hit on "held" runs a pass that removes "old" but
// returns the held object. Two acquires need two releases.
TEST(ResourceCache, AHitSurvivesTheEvictionItCauses) {
  TextCache cache;
  cache.SetLimit(1 << 20);
  std::string* old = AcquireText(cache, "old", "old");
  std::string* held = AcquireText(cache, "held", "held");
  cache.Release(old);
  for (int i = 0; i < 254; ++i) cache.SetLimit(1 << 20);
  EXPECT_EQ(AcquireText(cache, "held", "held"), held);  // its eviction frees "old"
  EXPECT_EQ(EntryNamed(cache, "old"), nullptr);
  cache.Release(held);
  cache.Release(held);
}

// After the releases, "popular" has 2 hits while "older" and "newer" have 1 each. Because "older"
// was released one pass earlier, its score is one lower. The 12 unheld bytes meet a limit of 12,
// so "older" goes first as the lower-scoring one-hit entry, leaving 8. A limit of 5 removes
// "newer" and a limit of 0 removes "popular", while "held" never counts toward the unheld bytes.
TEST(ResourceCache, OverTheLimitFewestHitsGoFirstThenLowestScore) {
  TextCache cache;
  cache.SetLimit(1 << 20);
  std::string* popular = AcquireText(cache, "popular", "1234");
  AcquireText(cache, "popular", "1234");
  std::string* older = AcquireText(cache, "older", "1234");
  std::string* newer = AcquireText(cache, "newer", "1234");
  cache.Release(popular);
  cache.Release(popular);
  cache.Release(older);
  cache.Release(newer);  // newer keeps one point more than older
  std::string* held = AcquireText(cache, "held", "1234");

  cache.SetLimit(12);  // 12 unheld bytes: one entry must go
  EXPECT_EQ(EntryNamed(cache, "older"), nullptr);
  EXPECT_NE(EntryNamed(cache, "newer"), nullptr);
  cache.SetLimit(5);
  EXPECT_EQ(EntryNamed(cache, "newer"), nullptr);
  EXPECT_NE(EntryNamed(cache, "popular"), nullptr);
  cache.SetLimit(0);
  EXPECT_EQ(EntryNamed(cache, "popular"), nullptr);
  EXPECT_NE(EntryNamed(cache, "held"), nullptr);  // held entries never go
  cache.Release(held);
}

// Twenty unheld one-byte entries exceed a limit of 1, but one pass removes 17 and leaves 3. The
// next pass removes the rest.
TEST(ResourceCache, OneEvictionFreesAtMost17Entries) {
  TextCache cache;
  cache.SetLimit(1 << 20);
  for (int i = 0; i < 20; ++i) cache.Release(AcquireText(cache, std::to_string(i), "x"));
  cache.SetLimit(1);
  EXPECT_EQ(cache.Entries().size(), 3u);
  cache.SetLimit(1);
  EXPECT_TRUE(cache.Entries().empty());
}

// Clear forgets every entry, but a held object stays valid and is freed by its own later Release.
// Acquiring the same name afterwards decodes a new object. A pointer the cache never handed out is
// ignored.
TEST(ResourceCache, ClearedObjectsLiveUntilTheirHoldersLetGo) {
  TextCache cache;
  cache.SetLimit(1 << 20);
  std::string* held = AcquireText(cache, "held", "still here");
  cache.Release(AcquireText(cache, "free", "gone"));
  cache.Clear();
  EXPECT_TRUE(cache.Entries().empty());
  EXPECT_EQ(cache.TotalSize(), 0u);
  EXPECT_EQ(*held, "still here");
  std::string* again = AcquireText(cache, "held", "loaded anew");
  EXPECT_NE(again, held);
  cache.Release(held);  // freed now; the sanitizers see a leak or a double free otherwise
  cache.Release(again);
  std::string stranger;
  cache.Release(&stranger);  // not the cache's: nothing happens
}

}  // namespace
}  // namespace nax
