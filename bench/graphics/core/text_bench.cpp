// Text drawing from the glyph cache (plain and outlined system fonts, a bitmap font made
// from the same face, 1:1 and scaled) beside DrawEx mode 2 of the same number of 32 × 32
// cells; glyph cache
// misses at supersampling 2 and 4; and a cell list frame of 1024 unchanged cells beside
// memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/fonts.h"
#include "graphics/core/glyph_set_maker.h"
#include "platform/font_catalog.h"
#include "platform/glyph_rasterizer.h"
#include "platform/headless/display.h"
#include "text/encoding.h"

namespace nax {
namespace {

constexpr int kCell = 32;
constexpr int kChars = 40;

// 40 full-width characters.
const std::string& Sentence() {
  // Function-local static, so the text is converted once. CP932 takes two bytes per full-width
  // character, which makes 80 bytes for the 40 characters of kChars.
  static const std::string text = text::Utf8ToCp932(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめ");
  return text;
}

// Members are built in declaration order: the rasterizer is made from the catalog and the table
// from the rasterizer. Reordering them would hand an unbuilt object to a constructor.
struct Fonts {
  std::unique_ptr<platform::FontCatalog> catalog = platform::FontCatalog::Create();
  std::unique_ptr<platform::GlyphRasterizer> glyphs = platform::GlyphRasterizer::Create(*catalog);
  FontTable table{*glyphs};
};

Fonts& SharedFonts() {
  // Built on first use and shared by every text benchmark except BM_GlyphCacheMiss, so a font slot
  // set by one benchmark stays set for the ones that run after it.
  static Fonts fonts;
  return fonts;
}

TSystemFont Outlined() {
  TSystemFont font{.face = text::Utf8ToCp932("ＭＳ ゴシック"), .supersampling = 2};
  // One-pixel shifts left, right, down and up. Each goes to its own layer, 2 to 5, in the dark
  // colour, and layer 15 takes the white text unshifted.
  const int16_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    font.layers[size_t(2 + i)] = {
        .colour = 0xFF202040, .dx = offsets[i][0], .dy = offsets[i][1], .flags = kLayerKeepsRgb};
  }
  font.layers[15] = {.colour = 0xFFFFFFFF};
  return font;
}

// The sentence's characters as a bitmap set, made from the same face as the system font.
std::unique_ptr<GlyphSet> BitmapSet() {
  std::vector<uint32_t> codes;
  const std::string& text = Sentence();
  // Steps two bytes at a time; the pos + 1 bound drops a trailing odd byte. Each code is lead byte
  // << 8 | trail byte, so the bytes 0x88 and 0x9F give 0x889F.
  for (size_t pos = 0; pos + 1 < text.size(); pos += 2) {
    codes.push_back(uint32_t(uint8_t(text[pos])) << 8 | uint8_t(text[pos + 1]));
  }
  auto set = std::make_unique<GlyphSet>();
  const GlyphSetRecipe recipe{.face = text::Utf8ToCp932("ＭＳ ゴシック"),
                              .cellWidth = kCell,
                              .cellHeight = kCell,
                              .supersampling = 2};
  MakeGlyphSet(SharedFonts().table.Cache(), recipe, codes, *set);
  return set;
}

// A single row of 40 cells, 1280 × 32 pixels.
std::unique_ptr<TARGB8888> Target() {
  auto image = std::make_unique<TARGB8888>();
  image->SetSize(kChars * kCell, kCell);
  return image;
}

void DrawWith(benchmark::State& state, int font, int cell) {
  FontTable& table = SharedFonts().table;
  auto target = Target();
  // An untimed first draw, so the work of the very first draw of this font falls outside the loop.
  DrawText(table, *target, 0, 0, false, font, 0xFFFFFFFF, cell, cell, Sentence());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DrawText(table, *target, 0, 0, false, font, 0xFFFFFFFF, cell, cell, Sentence()));
  }
  // Items are characters, so the rate is reported in characters per second.
  state.SetItemsProcessed(int64_t(state.iterations()) * kChars);
}

void BM_DrawTextPlain(benchmark::State& state) {
  // The last argument is the supersampling, 2 here.
  SharedFonts().table.SetPlainSystemFont(1, text::Utf8ToCp932("ＭＳ ゴシック"), 0, false, 2);
  DrawWith(state, 1, kCell);
}
BENCHMARK(BM_DrawTextPlain);

void BM_DrawTextOutline(benchmark::State& state) {
  SharedFonts().table.SetSystemFont(2, Outlined());
  DrawWith(state, 2, kCell);
}
BENCHMARK(BM_DrawTextOutline);

void LoadBitmap() {
  MemoryStream stream;
  auto set = BitmapSet();
  WriteGlyphSet(stream, *set);
  // Rewinds so that the load reads the set from its start; the set is written and loaded again on
  // every call.
  stream.Seek(0);
  SharedFonts().table.LoadBitmapFont(3, "bench", &stream, nullptr);
}

void BM_DrawTextBitmap1to1(benchmark::State& state) {
  LoadBitmap();
  DrawWith(state, 3, kCell);
}
BENCHMARK(BM_DrawTextBitmap1to1);

void BM_DrawTextBitmapScaled(benchmark::State& state) {
  LoadBitmap();
  // Cells of 24 pixels, so the 32-pixel bitmap glyphs are drawn scaled down.
  DrawWith(state, 3, kCell - 8);
}
BENCHMARK(BM_DrawTextBitmapScaled);

// The reference: the same number of 32 × 32 cells blended with DrawEx mode 2.
void BM_DrawExCells(benchmark::State& state) {
  auto cell = Target();
  // Resized from the 1280 × 32 target size to a single 32 × 32 cell.
  cell->SetSize(kCell, kCell);
  for (int i = 0; i < kCell * kCell; ++i)
    cell->Pixels()[i] = uint32_t(i * 37 % 256) << 24 | 0xFFFFFF;
  cell->UpdateTransparency();
  auto target = Target();
  const BlendArgs blend{.mode = 2};
  for (auto _ : state) {
    // Cells at x = 0, 32, …, 1248, covering the whole target.
    for (int i = 0; i < kChars; ++i)
      cell->DrawEx(target.get(), i * kCell, 0, {0, 0, kCell, kCell}, blend, {});
    benchmark::DoNotOptimize(target->Pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kChars);
}
BENCHMARK(BM_DrawExCells);

// Every character a miss: more distinct glyphs than the cache holds, drawn in turn.
void BM_GlyphCacheMiss(benchmark::State& state) {
  // A fresh table rather than the shared one, so the cache starts empty and the supersampling can
  // differ from run to run.
  Fonts fonts;
  fonts.table.SetPlainSystemFont(0, text::Utf8ToCp932("ＭＳ ゴシック"), 0, false,
                                 int(state.range(0)));
  auto target = Target();
  uint32_t next = 0;
  for (auto _ : state) {
    // Cycles through 300 consecutive codes from 0x889F and repeats after 300 iterations.
    const uint32_t code = 0x889F + next++ % 300;  // first-level kanji
    fonts.table.DrawChar(0, *target, 0, 0, false, 0xFFFFFFFF, kCell, kCell, code);
  }
  // One character per iteration.
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GlyphCacheMiss)->Arg(2)->Arg(4);

// A frame of 1024 cells that did not change: only the comparison runs.
void BM_RenderPresentUnchanged(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 720;
  TARGB8888CellDraw cells;
  cells.SetScreenSize(kWidth, kHeight);
  platform::HeadlessDisplay display;
  display.Open(kWidth, kHeight);
  auto sprite = Target();
  sprite->SetSize(kCell, kCell);
  auto frame = [&] {
    for (int i = 0; i < TARGB8888CellDraw::kMaxCells; ++i) {
      // Columns of 32 pixels, 40 to a row, with rows 24 pixels apart, so the 32-pixel cells
      // overlap by 8 vertically. The 1024 cells fill 25 rows and 24 cells of a 26th.
      cells.AddImage(i % 40 * kCell, i / 40 * 24, {.mode = 2}, sprite.get(), 0, i,
                     {0, 0, kCell, kCell});
    }
    cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    cells.Present(display, false, RowParity::kEvery);
  };
  // Four untimed frames first, so that every timed frame repeats the previous one.
  for (int i = 0; i < 4; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_RenderPresentUnchanged);

void BM_MemcpyFrame(benchmark::State& state) {
  // 921600 pixels, 3686400 bytes per copy.
  std::vector<uint32_t> from(1280 * 720, 1), to(1280 * 720);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
