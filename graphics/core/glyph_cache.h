// TSystemFontCache: the 256 most recently rasterised glyphs of every system font, each an
// 8-bit coverage mask of its cell, found through a ring of the last four hits and a search
// by hash; a miss replaces the oldest-filled slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/glyph_rasterizer.h"

namespace nax {

// What a glyph is looked up by. The whole face name takes part, so long names that share
// their first characters never share glyphs.
struct GlyphKey {
  std::string face;  // CP932
  int weight = 0;    // weight step × 100
  int supersampling = 1;
  int height = 0;
  int width = 0;
  uint32_t code = 0;  // Shift-JIS, lead byte high
  uint8_t styleBits = 0;
  bool operator==(const GlyphKey&) const = default;
};

struct Glyph {
  std::vector<uint8_t> mask;  // width × height coverage
  int width = 0;
  int height = 0;
  int advanceX = 0;
  int advanceY = 0;
};

class TSystemFontCache {
 public:
  static constexpr int kSlots = 256;
  static constexpr int kRecent = 4;
  // Each side of the rasterising bitmap; supersampling is lowered to stay within it.
  static constexpr int kMaxRasterSide = 4096;

  explicit TSystemFontCache(platform::GlyphRasterizer& rasterizer);

  // The glyph for the key, rasterised on a miss. Valid until the next Find.
  const Glyph& Find(const GlyphKey& key);
  // Rasterisations so far (misses).
  int Misses() const { return misses_; }

 private:
  struct Slot {
    bool used = false;
    uint32_t hash = 0;
    GlyphKey key;
    Glyph glyph;
  };

  int Search(const GlyphKey& key, uint32_t hash) const;
  void Rasterise(const GlyphKey& key, Glyph& glyph);
  void Remember(int slot);

  platform::GlyphRasterizer& rasterizer_;
  std::array<Slot, kSlots> slots_;
  int cursor_ = 0;
  std::array<int, kRecent> recent_{-1, -1, -1, -1};
  int recentNext_ = 0;
  platform::GlyphBitmap raster_;  // reused by every miss
  std::u32string utf32_;
  int misses_ = 0;
};

uint32_t GlyphKeyHash(const GlyphKey& key);

}  // namespace nax
