/*
 * Reads and writes glyph sets through one routine that runs in either Serializer direction, and
 * draws their glyphs onto a TARGB8888. DrawChar picks the horizontal or vertical set, maps the
 * code to an index and its locator to a page and cell, and returns the advance even when it draws
 * nothing. Tabulate must run before drawing: it combines the set's colour table with the text
 * colour into tinted_, cached by set and colour. Blit (cell size unchanged) and Scale (bilinear)
 * then read tinted_ by page byte. Every drawn pixel reaches the target through Compose.
 */
#include "graphics/core/bitmap_font.h"

#include <algorithm>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {
namespace {

constexpr size_t kReservedBytes = 64;
constexpr int kWeightBits = 7;

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// A table colour under the text colour: multiplied into it, or with the tint flag added
// to it (the alpha still multiplied).
uint32_t TableColour(uint32_t table, uint32_t text, bool tint) {
  auto product = [&](int shift) { return (Channel(text, shift) * Channel(table, shift)) >> 8; };
  // Both forms scale by 255/256, so full channels give 254: tinting 200 red with a table red of
  // 100 clamps to 255, then yields 254.
  auto sum = [&](int shift) {
    return (255 * std::min<uint32_t>(255, Channel(table, shift) + Channel(text, shift))) >> 8;
  };
  if (!tint) return Pack(product(24), product(16), product(8), product(0));
  return Pack(product(24), sum(16), sum(8), sum(0));
}

// (a × (128 − w) + b × w) >> 7 per channel, w of 0..128: two channels at a time in
// 16-bit lanes, which never carry (255 × 128 < 65536).
uint32_t Lerp7(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 128 - weight;
  const uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> kWeightBits;
  const uint32_t ag =
      (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) >> kWeightBits;
  return (rb & 0xFF00FF) | (ag & 0xFF00FF) << 8;
}

// A glyph pixel over the target: stored as it is on a transparent pixel, else mixed in by
// its alpha as an opaque colour.
void Compose(uint32_t& d, uint32_t pixel) {
  // On a fully transparent target the glyph keeps its own alpha. Otherwise its alpha halved,
  // 0..127, is the weight toward the opaque colour, so alpha 255 gives almost all glyph.
  d = (d >> 24) == 0 ? pixel : MixGlyphPixel(d, pixel | 0xFF000000u, int(pixel >> 24) >> 1);
}

// The columns (or rows) 0 <= i < count of a span at `at` that fall inside 0..size.
std::pair<int, int> Inside(int at, int count, int size) {
  // At −3 with count 10 and size 5 this gives 3..5; the max keeps a span wholly outside empty
  // rather than inverted.
  const int64_t first = std::max<int64_t>(0, -int64_t(at));
  const int64_t end = std::min<int64_t>(count, int64_t(size) - at);
  return {int(first), int(std::max(first, end))};
}

}  // namespace

// D + ((S − D) × k >> 7) with an arithmetic shift is (D × (128 − k) + S × k) >> 7 exactly,
// and stays within 0..255.
uint32_t MixGlyphPixel(uint32_t d, uint32_t s, int k) { return Lerp7(d, s, uint32_t(k)); }

int GlyphIndexOf(uint32_t code) {
  if (code <= 0xFF) return int(code);
  // 0x8100..0x9FFF fold to 0x100..0x1FFF and 0xE000..0xFFFF to 0x2000..0x3FFF, so every index
  // stays below kGlyphs.
  if (code >= 0x8100 && code <= 0x9FFF) return int(code - 0x8000);
  if (code >= 0xE000 && code <= 0xFFFF) return int(code - 0xC000);
  return 0;
}

bool SyncGlyphSet(Serializer& io, GlyphSet& set) {
  // Fields follow in file order; the same calls read or write depending on the Serializer, so the
  // layout is set in one place.
  io.Zeros(kReservedBytes);
  for (uint16_t& locator : set.locators) io.U16(locator);
  io.Bytes(set.widthRatios);
  io.Bytes(set.heightRatios);
  for (uint32_t& colour : set.colours) io.U32(colour);
  io.U16(set.cellWidth);
  io.U16(set.cellHeight);
  io.U8(set.pageCount);
  io.U16(set.pageWidth);
  io.U16(set.pageHeight);
  io.Bool(set.tint);
  const size_t pageBytes = size_t(set.pageCount) * set.pageWidth * set.pageHeight;
  if (io.IsReading()) {
    // A zero cell, pages narrower or shorter than 16 cells, or a stream short of the page bytes
    // fails the read before any page memory is sized from it.
    io.Check(set.cellWidth > 0 && set.cellHeight > 0 &&
             set.pageWidth >= GlyphSet::kCellsPerSide * set.cellWidth &&
             set.pageHeight >= GlyphSet::kCellsPerSide * set.cellHeight &&
             io.Stream().Remaining() >= pageBytes);
    set.pages.assign(io.Ok() ? pageBytes : 0, 0);
  }
  // On writing, pages must hold exactly the bytes the header declares.
  io.Check(set.pages.size() == pageBytes);
  io.Bytes(set.pages);
  return io.Ok();
}

std::unique_ptr<GlyphSet> ReadGlyphSet(MemoryStream& stream) {
  auto set = std::make_unique<GlyphSet>();
  Serializer io = Serializer::Reading(stream);
  if (!SyncGlyphSet(io, *set)) return nullptr;
  return set;
}

void WriteGlyphSet(MemoryStream& stream, GlyphSet& set) {
  Serializer io = Serializer::Writing(stream);
  SyncGlyphSet(io, set);
}

TBitmapFont::TBitmapFont(std::unique_ptr<GlyphSet> horizontal, std::unique_ptr<GlyphSet> vertical)
    : horizontal_(std::move(horizontal)), vertical_(std::move(vertical)) {}

TextExtent TBitmapFont::DrawChar(TARGB8888& target, int x, int y, bool vertical, uint32_t colour,
                                 int width, int height, uint32_t code) {
  const GlyphSet* set = vertical ? vertical_.get() : horizontal_.get();
  if (set == nullptr) return {};
  const int index = GlyphIndexOf(code);
  const uint16_t locator = set->locators[size_t(index)];
  if (locator == 0) return {};
  // The advance is the requested size times ratio / 128: width 24 with ratio 64 gives 12.
  const TextExtent advance{(width * set->widthRatios[size_t(index)]) >> 7,
                           (height * set->heightRatios[size_t(index)]) >> 7};
  const int page = locator >> 8;
  // Spaces, a transparent text colour, a page beyond pageCount and an empty target still advance
  // but draw nothing; the page check keeps the pointer inside pages.
  if (code == 0x20 || code == 0x8140 || (colour >> 24) == 0 || page >= set->pageCount ||
      target.Empty()) {
    return advance;
  }
  Tabulate(*set, colour);
  // Locator 0x0312 is page 3, cell row 1, column 2; the read check that pages span 16 cells keeps
  // the cell inside its page.
  const Placement glyph{*set, set->pages.data() + size_t(page) * set->pageWidth * set->pageHeight,
                        (locator & 15) * set->cellWidth, ((locator >> 4) & 15) * set->cellHeight};
  if (width == set->cellWidth && height == set->cellHeight) {
    Blit(target, x, y, glyph);
  } else {
    Scale(target, x, y, width, height, glyph);
  }
  return advance;
}

void TBitmapFont::Tabulate(const GlyphSet& set, uint32_t colour) {
  if (tintedSet_ == &set && tintedColour_ == colour) return;
  // Entry 0 is forced to 0 so that page value 0, which Scale samples too, stays transparent
  // whatever the table holds.
  tinted_[0] = 0;
  for (size_t v = 1; v < tinted_.size(); ++v)
    tinted_[v] = TableColour(set.colours[v], colour, set.tint);
  tintedSet_ = &set;
  tintedColour_ = colour;
}

void TBitmapFont::Blit(TARGB8888& target, int x, int y, const Placement& glyph) {
  const auto [firstColumn, endColumn] = Inside(x, glyph.set.cellWidth, target.Width());
  const auto [firstRow, endRow] = Inside(y, glyph.set.cellHeight, target.Height());
  for (int j = firstRow; j < endRow; ++j) {
    const uint8_t* in =
        glyph.page + size_t(glyph.cellY + j) * glyph.set.pageWidth + size_t(glyph.cellX);
    uint32_t* out = target.Row(y + j);
    for (int i = firstColumn; i < endColumn; ++i) {
      if (in[i] != 0) Compose(out[x + i], tinted_[in[i]]);
    }
  }
}

// Bilinear scaling with 7-bit weights; the next column and row come from the page, so
// they may lie in the neighbouring cell, but never outside the page.
void TBitmapFont::Scale(TARGB8888& target, int x, int y, int width, int height,
                        const Placement& glyph) {
  const GlyphSet& set = glyph.set;
  // Cell pixels per target pixel in 22.10 fixed point: a 16-wide cell drawn 32 wide steps 512,
  // half a pixel.
  const uint32_t stepX = (uint32_t(set.cellWidth) << 10) / uint32_t(width);
  const uint32_t stepY = (uint32_t(set.cellHeight) << 10) / uint32_t(height);
  const auto [firstColumn, endColumn] = Inside(x, width, target.Width());
  const auto [firstRow, endRow] = Inside(y, height, target.Height());
  auto sample = [&](int column, int row) {
    return tinted_[glyph.page[size_t(row) * set.pageWidth + size_t(column)]];
  };
  for (int j = firstRow; j < endRow; ++j) {
    const uint32_t fy = uint32_t(j) * stepY;
    // The rounded-down step keeps row0 inside the cell; row1 is clamped only to the page.
    const int row0 = glyph.cellY + int(fy >> 10), row1 = std::min(row0 + 1, set.pageHeight - 1);
    uint32_t* out = target.Row(y + j);
    for (int i = firstColumn; i < endColumn; ++i) {
      const uint32_t fx = uint32_t(i) * stepX;
      const int column0 = glyph.cellX + int(fx >> 10),
                column1 = std::min(column0 + 1, set.pageWidth - 1);
      // The top 7 of the 10 fraction bits, 0..127, as Lerp7 expects.
      const uint32_t wx = (fx & 1023) >> 3, wy = (fy & 1023) >> 3;
      const uint32_t pixel = Lerp7(Lerp7(sample(column0, row0), sample(column1, row0), wx),
                                   Lerp7(sample(column0, row1), sample(column1, row1), wx), wy);
      // Fully transparent results are skipped, so they leave the target untouched.
      if ((pixel >> 24) != 0) Compose(out[x + i], pixel);
    }
  }
}

}  // namespace nax
