/*
 * Draws Shift-JIS text through a table of eight fonts. Each character is split from the string and
 * drawn either by a bitmap font or by composing the cached glyph mask of each layer of a system
 * font, and the pen then moves by its advance. FontTable owns the fonts, the glyph cache and one
 * reused lookup key, so drawing changes the table's state. DrawText adds a per-character fallback
 * to font 0 whenever a font returns an empty extent.
 */
#include "graphics/core/fonts.h"

#include <algorithm>

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kFullWidthSpace = 0x8140;
constexpr int kDefaultSupersampling = 2;

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// A layer's colour under the text colour: ⌊L × c / 255⌋ per channel, or only for the
// alpha when the layer keeps its RGB.
uint32_t LayerColour(const FontLayer& layer, uint32_t text) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Keeping RGB affects only the three low bytes; alpha is always scaled, so layer alpha 255
    // under text alpha 128 gives 128.
    const bool keep = (layer.flags & kLayerKeepsRgb) && shift < 24;
    const uint32_t value = keep ? Channel(layer.colour, shift)
                                : Channel(layer.colour, shift) * Channel(text, shift) / 255;
    result |= value << shift;
  }
  return result;
}

// A layer over the target: on a transparent pixel the colour (×255 >> 8) with the mask as
// alpha; elsewhere mixed in by the mask.
void ComposeMask(TARGB8888& target, int x, int y, const Glyph& glyph, uint32_t colour) {
  // The glyph is clipped to the target in 64-bit arithmetic; a glyph wholly outside gives empty
  // ranges.
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
  const int64_t endColumn = std::min<int64_t>(glyph.width, int64_t(target.Width()) - x);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
  const int64_t endRow = std::min<int64_t>(glyph.height, int64_t(target.Height()) - y);
  // RGB for transparent pixels, each channel × 255 >> 8, so 255 becomes 254.
  const uint32_t stored = (Channel(colour, 16) * 255 >> 8) << 16 |
                          (Channel(colour, 8) * 255 >> 8) << 8 | (Channel(colour, 0) * 255 >> 8);
  for (int64_t j = firstRow; j < endRow; ++j) {
    const uint8_t* mask = glyph.mask.data() + size_t(j) * size_t(glyph.width);
    uint32_t* out = target.Row(int(y + j));
    for (int64_t i = firstColumn; i < endColumn; ++i) {
      const uint32_t m = mask[i];
      if (m == 0) continue;
      uint32_t& d = out[x + i];
      // A pixel with zero alpha takes the layer colour with its alpha scaled by the mask; any
      // other pixel goes through MixGlyphPixel with half the mask value.
      d = (d >> 24) == 0 ? (Channel(colour, 24) * m >> 8) << 24 | stored
                         : MixGlyphPixel(d, colour, int(m >> 1));
    }
  }
}

// The next character of a text: its code (lead byte high) and its length.
std::pair<uint32_t, size_t> CharAt(std::string_view text, size_t pos) {
  const auto lead = uint8_t(text[pos]);
  // A lead byte pairs only with a following byte; a lead byte at the end of the text is taken
  // alone.
  if (text::IsGlyphLeadByte(lead) && pos + 1 < text.size()) {
    return {uint32_t(lead) << 8 | uint8_t(text[pos + 1]), 2};
  }
  return {lead, 1};
}

// Moves the pen by a character's advance and grows the extent.
void Advance(TextExtent& extent, TextExtent step, bool vertical, int& x, int& y) {
  // Vertically the extent's height sums the steps and its width is the last step's; horizontally
  // the roles swap.
  if (vertical) {
    extent = {step.x, extent.y + step.y};
    y += step.y;
  } else {
    extent = {extent.x + step.x, step.y};
    x += step.x;
  }
}

template <typename DrawOne>
TextExtent DrawEach(std::string_view text, int x, int y, bool vertical, int width, int height,
                    DrawOne drawOne) {
  TextExtent extent;
  // A cell size of zero or below draws nothing and returns an empty extent.
  if (width <= 0 || height <= 0) return extent;
  for (size_t pos = 0; pos < text.size();) {
    const auto [code, length] = CharAt(text, pos);
    Advance(extent, drawOne(x, y, code), vertical, x, y);
    pos += length;
  }
  return extent;
}

}  // namespace

void TARGB8888Font::SetSystem(TSystemFont font) {
  // A leading '@' is removed from the face before it becomes the name.
  if (!font.face.empty() && font.face.front() == '@') font.face.erase(0, 1);
  name_ = font.face;
  system_ = std::move(font);
  bitmap_.reset();
}

void TARGB8888Font::SetBitmap(std::unique_ptr<TBitmapFont> font) {
  bitmap_ = std::move(font);
  system_.reset();
}

FontTable::FontTable(platform::GlyphRasterizer& rasterizer) : cache_(rasterizer) {
  for (int font = 0; font < kFontCount; ++font) {
    SetPlainSystemFont(font, "ＭＳ ゴシック"_sj, 0, false, kDefaultSupersampling);
  }
}

TARGB8888Font& FontTable::Font(int index) {
  return fonts_[size_t(index >= 0 && index < kFontCount ? index : 0)];
}

void FontTable::SetSystemFont(int font, TSystemFont definition) {
  Font(font).SetSystem(std::move(definition));
}

void FontTable::SetPlainSystemFont(int font, std::string_view face, uint8_t styleBits, bool centre,
                                   int supersampling) {
  TSystemFont definition{.face = std::string(face),
                         .styleBits = styleBits,
                         .centre = centre,
                         .supersampling = supersampling};
  definition.layers[0].colour = 0xFFFFFFFF;
  SetSystemFont(font, std::move(definition));
}

bool FontTable::LoadBitmapFont(int font, std::string_view name, MemoryStream* horizontal,
                               MemoryStream* vertical) {
  // A stream whose set fails to read counts as missing.
  std::unique_ptr<GlyphSet> across = horizontal ? ReadGlyphSet(*horizontal) : nullptr;
  std::unique_ptr<GlyphSet> down = vertical ? ReadGlyphSet(*vertical) : nullptr;
  if (!across && !down) return false;
  TARGB8888Font& target = Font(font);
  target.SetBitmap(std::make_unique<TBitmapFont>(std::move(across), std::move(down)));
  target.SetName(std::string(name));
  return true;
}

TextExtent FontTable::DrawChars(int font, TARGB8888& target, int x, int y, bool vertical,
                                uint32_t colour, int width, int height, std::string_view text) {
  // Unlike DrawText, this has no fallback to font 0.
  return DrawEach(text, x, y, vertical, width, height, [&](int penX, int penY, uint32_t code) {
    return DrawChar(font, target, penX, penY, vertical, colour, width, height, code);
  });
}

TextExtent FontTable::DrawChar(int font, TARGB8888& target, int x, int y, bool vertical,
                               uint32_t colour, int width, int height, uint32_t code) {
  if (width <= 0 || height <= 0) return {};
  TARGB8888Font& chosen = Font(font);
  // A bitmap font takes precedence; a font of neither kind gives an empty extent, which DrawText
  // treats as missing.
  if (TBitmapFont* bitmap = chosen.Bitmap()) {
    return bitmap->DrawChar(target, x, y, vertical, colour, width, height, code);
  }
  if (const TSystemFont* system = chosen.System()) {
    return DrawSystemChar(*system, target, x, y, vertical, colour, width, height, code);
  }
  return {};
}

TextExtent FontTable::DrawSystemChar(const TSystemFont& font, TARGB8888& target, int x, int y,
                                     bool vertical, uint32_t colour, int width, int height,
                                     uint32_t code) {
  // Spaces advance without a glyph lookup: half the cell width for the single-byte space, the
  // whole width for the full-width one.
  if (code == kSpace) return {width / 2, height};
  if (code == kFullWidthSpace) return {width, height};
  TextExtent advance;
  key_.face = font.face;
  key_.supersampling = font.supersampling;
  key_.height = height;
  key_.width = width;
  key_.code = code;
  // Only the two low style bits reach the cache key.
  key_.styleBits = font.styleBits & 3;
  for (const FontLayer& layer : font.layers) {
    // Layers with zero alpha are skipped without a lookup, so they neither draw nor set the
    // advance.
    if ((layer.colour >> 24) == 0) continue;
    key_.weight = layer.weightStep * 100;
    const Glyph& glyph = cache_.Find(key_);
    // The advance returned is the last looked-up layer's; if every layer is skipped it stays
    // empty, and DrawText falls back.
    advance = {glyph.advanceX, glyph.advanceY};
    const uint32_t layerColour = LayerColour(layer, colour);
    // The glyph is still looked up for its advance when the layer colour is transparent or the
    // target is empty.
    if ((layerColour >> 24) == 0 || target.Empty()) continue;
    // Centring applies only to horizontal text and uses half the width the glyph leaves free:
    // width 24 and advance 12 shift it by 6.
    const int centring = !vertical && font.centre ? std::max(0, width - glyph.advanceX) / 2 : 0;
    ComposeMask(target, x + layer.dx + centring, y + layer.dy, glyph, layerColour);
  }
  return advance;
}

TextExtent DrawText(FontTable& fonts, TARGB8888& target, int x, int y, bool vertical, int font,
                    uint32_t colour, int width, int height, std::string_view text) {
  return DrawEach(text, x, y, vertical, width, height, [&](int penX, int penY, uint32_t code) {
    TextExtent step =
        fonts.DrawChar(font, target, penX, penY, vertical, colour, width, height, code);
    // Comparing addresses prevents a retry with the same font, which includes indices outside 0..7
    // that resolve to font 0.
    if (step == TextExtent{} && &fonts.Font(font) != &fonts.Font(0)) {
      step = fonts.DrawChar(0, target, penX, penY, vertical, colour, width, height, code);
    }
    return step;
  });
}

}  // namespace nax
