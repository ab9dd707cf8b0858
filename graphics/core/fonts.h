// The engine's eight fonts and how text is drawn with them: TARGB8888Font (a layered
// system font or a bitmap font), the font table that owns them with the glyph cache, and
// DrawText, which draws Shift-JIS text character by character and falls back to font 0
// for characters a font lacks.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/core/bitmap_font.h"
#include "graphics/core/glyph_cache.h"
#include "graphics/core/system_font.h"

namespace nax {

class TARGB8888Font {
 public:
  // Setting one kind discards the other.
  void SetSystem(TSystemFont font);
  void SetBitmap(std::unique_ptr<TBitmapFont> font);
  const TSystemFont* System() const { return system_ ? &*system_ : nullptr; }
  bool IsBitmap() const { return bitmap_ != nullptr; }
  TBitmapFont* Bitmap() { return bitmap_.get(); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::optional<TSystemFont> system_;
  std::unique_ptr<TBitmapFont> bitmap_;
  std::string name_;
};

class FontTable {
 public:
  static constexpr int kFontCount = 8;

  // Every font starts as "ＭＳ ゴシック", supersampling 2, one white layer.
  explicit FontTable(platform::GlyphRasterizer& rasterizer);

  // Indices outside 0..7 give font 0.
  TARGB8888Font& Font(int index);
  TSystemFontCache& Cache() { return cache_; }

  void SetSystemFont(int font, TSystemFont definition);
  void SetPlainSystemFont(int font, std::string_view face, uint8_t styleBits, bool centre,
                          int supersampling);
  // Either stream may be missing; false (the font unchanged) when neither holds a set.
  bool LoadBitmapFont(int font, std::string_view name, MemoryStream* horizontal,
                      MemoryStream* vertical);

  // Draws the characters with one font and returns the text's extent.
  TextExtent DrawChars(int font, TARGB8888& target, int x, int y, bool vertical, uint32_t colour,
                       int width, int height, std::string_view text);
  // One character (code: lead byte high) with one font.
  TextExtent DrawChar(int font, TARGB8888& target, int x, int y, bool vertical, uint32_t colour,
                      int width, int height, uint32_t code);

 private:
  TextExtent DrawSystemChar(const TSystemFont& font, TARGB8888& target, int x, int y, bool vertical,
                            uint32_t colour, int width, int height, uint32_t code);

  TSystemFontCache cache_;
  std::array<TARGB8888Font, kFontCount> fonts_;
  GlyphKey key_;  // reused by every lookup
};

// Draws `text` (CP932) at (x, y) with font `font`, character by character; a character the
// font gives no extent is drawn with font 0. Cells not at least 1 × 1 draw nothing.
TextExtent DrawText(FontTable& fonts, TARGB8888& target, int x, int y, bool vertical, int font,
                    uint32_t colour, int width, int height, std::string_view text);

}  // namespace nax
