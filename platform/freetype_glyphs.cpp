// The glyph rasteriser of both backends: FreeType on the font file the catalog picks.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <map>
#include <string>

#include "platform/glyph_rasterizer.h"

namespace nax::platform {
namespace {

// Requests at or above this weight are thickened when the face is not already bold.
constexpr int kBoldWeight = 600;
constexpr int kBoldDivisor = 24;  // outline thickening: the cell height over this

// Where the baseline lies in a cell `height` pixels high.
int BaselineOf(FT_Face face, int height) {
  int64_t ascender = face->ascender, descender = face->descender;
  // The hhea metrics, when the font has them, replace FreeType's face values.
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    ascender = hhea->Ascender;
    descender = hhea->Descender;
  }
  // With degenerate metrics the baseline sits at the bottom of the cell.
  if (ascender - descender <= 0) return height;
  // Example: ascender 880, descender -120, height 20 gives 20 * 880 / 1000 = 17.
  return int(int64_t(height) * ascender / (ascender - descender));
}

// Copies a one-bit-per-pixel glyph bitmap into the cell as bytes 0 / 255.
void CopyMonoBitmap(const FT_GlyphSlot slot, int baseline, GlyphBitmap& out) {
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // bitmap_top counts rows up from the baseline to the bitmap's top, so rows falling outside the
    // cell are clipped.
    const int y = baseline - slot->bitmap_top + int(row);
    if (y < 0 || y >= out.height) continue;
    const uint8_t* bits = bitmap.buffer + int64_t(bitmap.pitch) * row;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = slot->bitmap_left + int(column);
      // Bits run from the most significant end: column 10 reads byte 1 with mask 0x20.
      if (x < 0 || x >= out.width || !(bits[column >> 3] & (0x80 >> (column & 7)))) continue;
      out.coverage[size_t(y) * size_t(out.width) + size_t(x)] = 255;
    }
  }
}

class FreeTypeRasterizer final : public GlyphRasterizer {
 public:
  explicit FreeTypeRasterizer(const FontCatalog& catalog) : catalog_(catalog) {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeRasterizer() override {
    for (auto& [name, face] : faces_) {
      if (face) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
  FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

  bool Rasterize(const GlyphRequest& request, GlyphBitmap& out) override {
    // The cell is reset to blank before any failure return, so a failing call still leaves a blank
    // cell with advanceX 0 and advanceY equal to the height.
    out.width = std::max(request.width, 0);
    out.height = std::max(request.height, 0);
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    out.advanceX = 0;
    out.advanceY = out.height;
    if (out.width == 0 || out.height == 0) return false;
    auto [face, index] = Locate(request.face, request.weight, request.character);
    // FT_LOAD_NO_BITMAP forces outline glyphs, which emboldening needs; any other format is
    // refused.
    if (face == nullptr || FT_Set_Pixel_Sizes(face, FT_UInt(out.width), FT_UInt(out.height)) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      return false;
    }
    const bool bold = request.weight >= kBoldWeight && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    // The strength is in 26.6 units: a height of 24 gives 24 * 64 / 24 = 64, one pixel.
    if (bold) FT_Outline_Embolden(&face->glyph->outline, FT_Pos(out.height) * 64 / kBoldDivisor);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return false;
    CopyMonoBitmap(face->glyph, BaselineOf(face, out.height), out);
    // The 26.6 advance is rounded to whole pixels, and one pixel is added for the thickening.
    out.advanceX = int((face->glyph->advance.x + 32) >> 6) + (bold ? 1 : 0);
    return true;
  }

 private:
  // The face that draws the character: the named one at the weight, else the Japanese
  // fallback.
  std::pair<FT_Face, FT_UInt> Locate(std::string_view family, int weight, char32_t character) {
    // Faces are cached per family name and weight.
    const std::string key = std::string(family) + '\n' + std::to_string(weight);
    FT_Face named = Open(key, [&] { return catalog_.FileFor(family, weight); });
    if (named) {
      if (FT_UInt index = FT_Get_Char_Index(named, character)) return {named, index};
    }
    FT_Face fallback = Open("", [&] { return catalog_.JapaneseFallback(); });
    if (fallback) {
      if (FT_UInt index = FT_Get_Char_Index(fallback, character)) return {fallback, index};
    }
    // When neither face has the character, glyph index 0 of the named face, else of the fallback,
    // is returned.
    return {named ? named : fallback, 0};
  }

  // Faces are opened once per family name and weight; one FreeType rejects stays null.
  template <typename Find>
  FT_Face Open(const std::string& key, Find find) {
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    const std::optional<FontFile> file = library_ ? find() : std::nullopt;
    if (file && FT_New_Face(library_, file->path.c_str(), file->faceIndex, &face) != 0) {
      face = nullptr;
    }
    faces_.emplace(key, face);
    return face;
  }

  const FontCatalog& catalog_;
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;  // "" is the fallback
};

}  // namespace

std::unique_ptr<GlyphRasterizer> GlyphRasterizer::Create(const FontCatalog& catalog) {
  return std::make_unique<FreeTypeRasterizer>(catalog);
}

}  // namespace nax::platform
