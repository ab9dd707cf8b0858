// TBitmapFont: a font pre-rendered by the game's author, in the engine's ".of" format:
// one glyph set for horizontal and one for vertical writing, each a header (locators,
// advance ratios, colour table, cell and page sizes) and 8-bit pages of 16 × 16 cells.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/core/argb_image.h"

namespace nax {

class Serializer;

struct TextExtent {
  int x = 0;
  int y = 0;
  bool operator==(const TextExtent&) const = default;
};

struct GlyphSet {
  static constexpr int kGlyphs = 16384;
  static constexpr int kCellsPerSide = 16;
  static constexpr size_t kHeaderBytes = 66634;

  // 0: no glyph; else page in the high byte, cell row in bits 4..7, column in bits 0..3.
  std::array<uint16_t, kGlyphs> locators{};
  std::array<uint8_t, kGlyphs> widthRatios{};  // advance = cell size × ratio / 128
  std::array<uint8_t, kGlyphs> heightRatios{};
  std::array<uint32_t, 256> colours{};  // by page pixel value; 0 is transparent
  uint16_t cellWidth = 0;
  uint16_t cellHeight = 0;
  uint8_t pageCount = 0;
  uint16_t pageWidth = 0;
  uint16_t pageHeight = 0;
  bool tint = false;           // table colours are added to the text colour
  std::vector<uint8_t> pages;  // pageCount × pageHeight rows of pageWidth bytes
};

// Reads or writes one ".of" glyph set. A read refuses a zero cell size, pages too small
// for 16 × 16 cells and a stream too short for the header and the pages.
bool SyncGlyphSet(Serializer& io, GlyphSet& set);
std::unique_ptr<GlyphSet> ReadGlyphSet(MemoryStream& stream);
void WriteGlyphSet(MemoryStream& stream, GlyphSet& set);

// The glyph index of a character code: one-byte codes as they are, the two lead-byte
// ranges folded together below 0x4000, anything else 0.
int GlyphIndexOf(uint32_t code);

class TBitmapFont {
 public:
  TBitmapFont(std::unique_ptr<GlyphSet> horizontal, std::unique_ptr<GlyphSet> vertical);

  // Draws one character with its cell at (x, y) in the requested cell size; the advance
  // is (0, 0) when the set lacks the glyph.
  TextExtent DrawChar(TARGB8888& target, int x, int y, bool vertical, uint32_t colour, int width,
                      int height, uint32_t code);

 private:
  struct Placement {
    const GlyphSet& set;
    const uint8_t* page;
    int cellX, cellY;  // the cell's top-left pixel in its page
  };

  void Tabulate(const GlyphSet& set, uint32_t colour);
  void Blit(TARGB8888& target, int x, int y, const Placement& glyph);
  void Scale(TARGB8888& target, int x, int y, int width, int height, const Placement& glyph);

  std::unique_ptr<GlyphSet> horizontal_;
  std::unique_ptr<GlyphSet> vertical_;
  // The colour table applied to the last text colour, per page pixel value.
  std::array<uint32_t, 256> tinted_{};
  const GlyphSet* tintedSet_ = nullptr;
  uint32_t tintedColour_ = 0;
};

// Blends a glyph pixel S over D: D + ((S − D) × k >> 7) per channel, k of 0..128.
uint32_t MixGlyphPixel(uint32_t d, uint32_t s, int k);

}  // namespace nax
