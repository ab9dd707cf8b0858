/*
 * Caches rasterised glyphs in a fixed ring of slots. Find hashes the key, and Search tries the
 * ring of recent hits before scanning every slot. A miss overwrites the slot at cursor_ and fills
 * it through Rasterise. Rasterise converts the Shift-JIS code to UTF-32, asks the platform
 * rasteriser for a bitmap enlarged by the supersampling factor, and Reduce box-averages that
 * bitmap down to the cell's coverage mask. The raster bitmap and the UTF-32 buffer are members
 * that every miss overwrites.
 */
#include "graphics/core/glyph_cache.h"

#include <algorithm>

#include "graphics/core/system_font.h"
#include "text/encoding.h"

namespace nax {
namespace {

// Σ byte × position over the key's bytes: the face, then each number's four bytes (low
// first), then the style bits; positions count 0..255 and start again.
class KeyHasher {
 public:
  void Byte(uint8_t byte) {
    // Positions wrap modulo 256 and start at 0, so the first byte of each 256-byte run adds
    // nothing: bytes 65 then 2 sum to 0·65 + 1·2 = 2.
    sum_ += uint32_t(byte) * position_;
    position_ = (position_ + 1) & 0xFF;
  }
  void Word(uint32_t value) {
    // Low byte first, each byte taking the next position.
    for (int shift = 0; shift < 32; shift += 8) Byte(uint8_t(value >> shift));
  }
  uint32_t Sum() const { return sum_; }

 private:
  uint32_t sum_ = 0;
  uint32_t position_ = 0;
};

// The supersampling that keeps the rasterising bitmap within its bound.
int SupersamplingFor(const GlyphKey& key) {
  // Lowered one step at a time until both sides fit. For example, width 1500 with supersampling 4
  // gives 6000, then 4500, then 3000 at s = 2. It stops at 1 even if the cell alone is too large,
  // and Rasterise checks for that.
  int s = std::clamp(key.supersampling, 1, TSystemFont::kMaxSupersampling);
  while (s > 1 && (int64_t(s) * key.width > TSystemFontCache::kMaxRasterSide ||
                   int64_t(s) * key.height > TSystemFontCache::kMaxRasterSide)) {
    --s;
  }
  return s;
}

// Box-averages the binarised s·w × s·h bitmap down to the w × h mask.
void Reduce(const platform::GlyphBitmap& raster, int s, Glyph& glyph) {
  // Each raster pixel counts as 255 when non-zero, so with s = 4 and 6 of 16 pixels set the mask
  // byte is 1530 / 16 = 95.
  const int area = s * s;
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      int sum = 0;
      for (int j = 0; j < s; ++j) {
        const uint8_t* row =
            raster.coverage.data() + size_t(y * s + j) * size_t(raster.width) + size_t(x * s);
        for (int i = 0; i < s; ++i) sum += row[i] ? 255 : 0;
      }
      glyph.mask[size_t(y) * size_t(glyph.width) + size_t(x)] = uint8_t(sum / area);
    }
  }
}

}  // namespace

// The fields are fed in a fixed order (face, weight, supersampling, height, width, code, style
// bits), and positions run on across fields.
uint32_t GlyphKeyHash(const GlyphKey& key) {
  KeyHasher hasher;
  for (char c : key.face) hasher.Byte(uint8_t(c));
  for (int value : {key.weight, key.supersampling, key.height, key.width})
    hasher.Word(uint32_t(value));
  hasher.Word(key.code);
  hasher.Byte(key.styleBits);
  return hasher.Sum();
}

TSystemFontCache::TSystemFontCache(platform::GlyphRasterizer& rasterizer)
    : rasterizer_(rasterizer) {}

const Glyph& TSystemFontCache::Find(const GlyphKey& key) {
  const uint32_t hash = GlyphKeyHash(key);
  int slot = Search(key, hash);
  if (slot < 0) {
    // Misses replace slots strictly round-robin, so a slot found often is still replaced once the
    // cursor comes back to it.
    slot = cursor_;
    cursor_ = (cursor_ + 1) % kSlots;
    Slot& fresh = slots_[size_t(slot)];
    fresh.used = true;
    fresh.hash = hash;
    fresh.key = key;
    Rasterise(key, fresh.glyph);
  }
  // Hits are recorded as well as misses, so a glyph asked for repeatedly is found in the short
  // ring.
  Remember(slot);
  // The reference points into slots_; a later miss may overwrite this slot.
  return slots_[size_t(slot)].glyph;
}

int TSystemFontCache::Search(const GlyphKey& key, uint32_t hash) const {
  auto matches = [&](int index) {
    const Slot& slot = slots_[size_t(index)];
    // The hash is a cheap rejection, and full key equality rules out collisions.
    return slot.used && slot.hash == hash && slot.key == key;
  };
  for (int index : recent_) {
    // Entries still at their initial -1 are skipped.
    if (index >= 0 && matches(index)) return index;
  }
  for (int index = 0; index < kSlots; ++index) {
    if (matches(index)) return index;
  }
  return -1;
}

void TSystemFontCache::Remember(int slot) {
  recent_[size_t(recentNext_)] = slot;
  recentNext_ = (recentNext_ + 1) % kRecent;
}

void TSystemFontCache::Rasterise(const GlyphKey& key, Glyph& glyph) {
  // Counted even when the bitmap is left blank below.
  ++misses_;
  glyph.width = std::max(key.width, 0);
  glyph.height = std::max(key.height, 0);
  // The mask is cleared first, so every early return leaves a blank glyph of the cell's size with
  // zero advances.
  glyph.mask.assign(size_t(glyph.width) * size_t(glyph.height), 0);
  glyph.advanceX = glyph.advanceY = 0;
  const int s = SupersamplingFor(key);
  if (glyph.width == 0 || glyph.height == 0 || int64_t(s) * glyph.width > kMaxRasterSide ||
      int64_t(s) * glyph.height > kMaxRasterSide) {
    return;
  }
  // The lead byte is the high byte; codes up to 0xFF pass only their low byte.
  const char bytes[2] = {char(key.code >> 8), char(key.code)};
  utf32_ = text::Cp932ToUtf32(key.code > 0xFF ? std::string_view(bytes, 2)
                                              : std::string_view(bytes + 1, 1));
  // Weight is offset from 400 and clamped to 0..1000, e.g. 300 becomes 700. The bitmap asked for
  // is s times the cell on each side.
  const platform::GlyphRequest request{.face = key.face,
                                       .weight = std::clamp(400 + key.weight, 0, 1000),
                                       .width = s * glyph.width,
                                       .height = s * glyph.height,
                                       .character = utf32_.empty() ? U'\0' : utf32_[0]};
  rasterizer_.Rasterize(request, raster_);
  // Reduce indexes the raster by the requested size, so a bitmap of any other shape is refused.
  if (raster_.width != request.width || raster_.height != request.height ||
      raster_.coverage.size() != size_t(raster_.width) * size_t(raster_.height)) {
    return;
  }
  Reduce(raster_, s, glyph);
  // Integer division scales the advance back to the cell, e.g. 130 / 4 = 32.
  glyph.advanceX = raster_.advanceX / s;
  glyph.advanceY = raster_.advanceY / s;
}

}  // namespace nax
