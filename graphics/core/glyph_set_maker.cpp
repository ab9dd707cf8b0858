/*
 * Lays out a system font's glyphs into GlyphSet pages. AllCp932Codes lists codes that convert to
 * one character outside the private-use area. MakeGlyphSet fetches each code's glyph through
 * TSystemFontCache and, for vertical sets, moves or turns it (CellBytes). PutCell copies it into
 * the next cell, 16 cells to a page row, and the cell's locator and advance ratios are stored
 * under the code's glyph index. Cells are filled in the order the codes are given, starting at
 * cell 1.
 */
#include "graphics/core/glyph_set_maker.h"

#include <algorithm>

#include "text/encoding.h"

namespace nax {
namespace {

constexpr int kCellsPerPage = GlyphSet::kCellsPerSide * GlyphSet::kCellsPerSide;
// The page count must fit GlyphSet's one-byte pageCount.
constexpr int kMaxPages = 255;

// False for bytes CP932 rejects, and also for conversions that give several characters or a
// private-use character.
bool Named(uint32_t code) {
  const char bytes[2] = {char(code >> 8), char(code)};
  const std::string_view text =
      code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
  if (!text::IsValidCp932(text)) return false;
  const std::u32string c = text::Cp932ToUtf32(text);
  // The user-defined area (private use) has no glyphs in any font.
  return c.size() == 1 && !(c[0] >= 0xE000 && c[0] <= 0xF8FF);
}

// Characters that sit in the lower left when written across and move to the upper right
// when written down.
bool MovesWhenVertical(std::u32string_view c) {
  return c.find_first_of(U"、。，．") != std::u32string_view::npos;
}

// Bars, dashes and brackets are turned a quarter clockwise when written down.
bool TurnsWhenVertical(std::u32string_view c) {
  return c.find_first_of(U"ー－—‐～…‥（）「」『』【】〔〕［］｛｝〈〉《》＝＜＞") !=
         std::u32string_view::npos;
}

std::vector<uint8_t> Moved(const Glyph& glyph) {
  std::vector<uint8_t> out(glyph.mask.size(), 0);
  // Shifts right and up by 5/8 of the cell: in a 32 × 32 cell, pixel (0, 31) lands at (20, 11),
  // and pixels pushed past the right or top edge are dropped.
  const int dx = glyph.width * 5 / 8, dy = glyph.height * 5 / 8;
  for (int y = dy; y < glyph.height; ++y) {
    for (int x = 0; x + dx < glyph.width; ++x) {
      out[size_t(y - dy) * size_t(glyph.width) + size_t(x + dx)] =
          glyph.mask[size_t(y) * size_t(glyph.width) + size_t(x)];
    }
  }
  return out;
}

// Square cells only; others keep the glyph as it is.
std::vector<uint8_t> Turned(const Glyph& glyph) {
  if (glyph.width != glyph.height) return glyph.mask;
  const int n = glyph.width;
  std::vector<uint8_t> out(glyph.mask.size(), 0);
  for (int y = 0; y < n; ++y) {
    // Destination (x, y) reads source row n−1−x, column y, which is a clockwise quarter turn:
    // source (0, 0) ends at the top-right corner.
    for (int x = 0; x < n; ++x)
      out[size_t(y) * size_t(n) + size_t(x)] =
          glyph.mask[size_t(n - 1 - x) * size_t(n) + size_t(y)];
  }
  return out;
}

std::vector<uint8_t> CellBytes(const Glyph& glyph, uint32_t code, bool vertical) {
  if (!vertical) return glyph.mask;
  const char bytes[2] = {char(code >> 8), char(code)};
  const std::u32string c =
      text::Cp932ToUtf32(code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1));
  // Moving is tested first, so a character in both sets is only moved.
  if (MovesWhenVertical(c)) return Moved(glyph);
  if (TurnsWhenVertical(c)) return Turned(glyph);
  return glyph.mask;
}

void PutCell(GlyphSet& set, int cell, const std::vector<uint8_t>& bytes) {
  // For example, inPage 44 is column 12 of row 2, so its left edge is 12 · cellWidth.
  const int page = cell / kCellsPerPage, inPage = cell % kCellsPerPage;
  const size_t pageBytes = size_t(set.pageWidth) * set.pageHeight;
  const int left = inPage % 16 * set.cellWidth, top = inPage / 16 * set.cellHeight;
  for (int y = 0; y < set.cellHeight; ++y) {
    // The glyph mask is cellWidth × cellHeight because the cache key uses the recipe's cell size,
    // and Moved and Turned keep that size.
    std::copy_n(bytes.begin() + ptrdiff_t(y) * set.cellWidth, set.cellWidth,
                set.pages.begin() + ptrdiff_t(size_t(page) * pageBytes +
                                              size_t(top + y) * set.pageWidth + size_t(left)));
  }
}

}  // namespace

std::vector<uint32_t> AllCp932Codes() {
  std::vector<uint32_t> codes;
  // Printable ASCII and half-width katakana; 0x7F..0xA0 are skipped.
  for (uint32_t code = 0x20; code <= 0xDF; ++code) {
    if ((code <= 0x7E || code >= 0xA1) && Named(code)) codes.push_back(code);
  }
  for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
    // Lead bytes 0x81..0x9F and 0xE0..0xFC, with trail bytes 0x40..0xFC except 0x7F.
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F && Named(lead << 8 | trail)) codes.push_back(lead << 8 | trail);
    }
  }
  return codes;
}

bool MakeGlyphSet(TSystemFontCache& glyphs, const GlyphSetRecipe& recipe,
                  std::span<const uint32_t> codes, GlyphSet& set) {
  const int pageWidth = 16 * recipe.cellWidth, pageHeight = 16 * recipe.cellHeight;
  const int64_t cells = int64_t(codes.size()) + 1;  // cell 0 stays empty: locator 0 is "no glyph"
  const int pages = int((cells + kCellsPerPage - 1) / kCellsPerPage);
  // All checks come before `set` is reset, so a false return leaves it as it was.
  if (recipe.cellWidth <= 0 || recipe.cellHeight <= 0 || pageWidth > 0xFFFF ||
      pageHeight > 0xFFFF || pages > kMaxPages) {
    return false;
  }
  set = GlyphSet{};
  set.cellWidth = uint16_t(recipe.cellWidth);
  set.cellHeight = uint16_t(recipe.cellHeight);
  set.pageCount = uint8_t(pages);
  set.pageWidth = uint16_t(pageWidth);
  set.pageHeight = uint16_t(pageHeight);
  set.pages.assign(size_t(pages) * size_t(pageWidth) * size_t(pageHeight), 0);
  // Entry v is white with alpha v, so a mask byte used as a colour index draws its coverage; entry
  // 0 keeps GlyphSet's default.
  for (uint32_t v = 1; v < 256; ++v) set.colours[v] = v << 24 | 0xFFFFFF;
  GlyphKey key{.face = recipe.face,
               .supersampling = recipe.supersampling,
               .height = recipe.cellHeight,
               .width = recipe.cellWidth};
  int cell = 1;
  for (uint32_t code : codes) {
    const int index = GlyphIndexOf(code);
    // Codes that map to index 0 are skipped, except code 0 itself, and they take no cell.
    if (index == 0 && code != 0) continue;
    key.code = code;
    // The reference is valid only until the next Find, so it is used up within this iteration.
    const Glyph& glyph = glyphs.Find(key);
    PutCell(set, cell, CellBytes(glyph, code, recipe.vertical));
    // The high byte is the page and the low byte is the position within that page.
    set.locators[size_t(index)] = uint16_t((cell / kCellsPerPage) << 8 | (cell % kCellsPerPage));
    const int across = recipe.vertical ? recipe.cellWidth : glyph.advanceX;
    // Ratios are in 128ths of the cell: an advance of 24 in a 32-wide cell gives 96, clamped to
    // 0..255.
    set.widthRatios[size_t(index)] = uint8_t(std::clamp(across * 128 / recipe.cellWidth, 0, 255));
    set.heightRatios[size_t(index)] =
        uint8_t(std::clamp(glyph.advanceY * 128 / recipe.cellHeight, 0, 255));
    ++cell;
  }
  return true;
}

}  // namespace nax
