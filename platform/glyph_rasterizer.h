// Single characters drawn by the platform's fonts for the engine's own text renderer:
// hinted monochrome outlines at a given cell size, as binarised coverage and an advance.
//
// The rule every backend follows: the em square fills the cell (the face is set to
// width × height pixels), the baseline lies at height × ascender / (ascender − descender)
// of the face's horizontal header, embedded bitmaps are never used, and the advance is the
// glyph's pixel advance across and the cell height down. The weight picks the family's
// nearest face through the font catalog; a weight of 600 or more on a face that is not
// bold itself is made bold by thickening the outline by height / 24 pixels, and such a
// glyph advances one pixel further. A character the face lacks comes from the Japanese
// fallback face.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/font_catalog.h"

namespace nax::platform {

struct GlyphRequest {
  std::string_view face;  // CP932 family name, as a game names it
  int weight = 400;       // 0..1000
  int width = 0;          // the cell in pixels
  int height = 0;
  char32_t character = 0;
};

// width × height bytes, each 0 or 255, rows top-down.
struct GlyphBitmap {
  std::vector<uint8_t> coverage;
  int width = 0;
  int height = 0;
  int advanceX = 0;
  int advanceY = 0;
};

class GlyphRasterizer {
 public:
  static std::unique_ptr<GlyphRasterizer> Create(const FontCatalog& catalog);
  virtual ~GlyphRasterizer() = default;

  // Fills `out` for the request. A face that cannot be found or read leaves the bitmap
  // blank (false); it never stops the program.
  virtual bool Rasterize(const GlyphRequest& request, GlyphBitmap& out) = 0;
};

}  // namespace nax::platform
