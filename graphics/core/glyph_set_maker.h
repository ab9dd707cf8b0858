// Building ".of" glyph sets from a system font (what nax-make-font writes): each glyph's
// coverage mask, drawn through the engine's own glyph cache, becomes the page bytes, and
// the colour table is a white ramp whose alpha is the coverage, so a bitmap font made here
// draws white text on a transparent picture exactly as the system font does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/core/bitmap_font.h"
#include "graphics/core/glyph_cache.h"

namespace nax {

struct GlyphSetRecipe {
  std::string face;  // CP932
  int cellWidth = 32;
  int cellHeight = 32;
  int supersampling = 4;
  bool vertical = false;  // punctuation moved to the upper right, bars and brackets turned
};

// Every character code of CP932 that names a character: the one-byte codes 0x20..0x7E and
// 0xA1..0xDF and the two-byte codes iconv converts, the user-defined area left out.
std::vector<uint32_t> AllCp932Codes();

// False when the codes do not fit the 255 pages a set can hold, or the cell does not fit a
// page of 16 × 16 cells.
bool MakeGlyphSet(TSystemFontCache& glyphs, const GlyphSetRecipe& recipe,
                  std::span<const uint32_t> codes, GlyphSet& set);

}  // namespace nax
