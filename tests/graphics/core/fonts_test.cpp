/*
 * Drives DrawText and FontTable over TableRasterizer, whose glyphs are fixed patterns, so each
 * expected pixel can be worked out from coverage, colour and supersampling. System fonts ask the
 * rasterizer for bitmaps through a glyph cache whose misses are counted. Bitmap fonts come from
 * GlyphSet streams written and read in the test. Characters a bitmap font lacks, and font indices
 * outside the table, are drawn by font 0. The last test swaps the table for the platform font
 * catalog and rasterizer.
 */
#include "graphics/core/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "data/memory_stream.h"
#include "graphics/core/glyph_set_maker.h"
#include "image_test_support.h"
#include "platform/font_catalog.h"
#include "text/encoding.h"

namespace nax {
namespace {

using testing::MakeImage;
using text::operator""_sj;

// Glyphs from a table instead of a real font: "A" covers its whole cell, "B" every other
// pixel of each row pair (a 2 × 2 block half covered), anything else the left column.
// Every glyph advances half its cell.
class TableRasterizer final : public platform::GlyphRasterizer {
 public:
  // Records each request, then fills a coverage grid of the requested cell size with 0 or 255 per
  // pixel and returns true for every request.
  bool Rasterize(const platform::GlyphRequest& request, platform::GlyphBitmap& out) override {
    ++calls;
    last = std::string(request.face);
    lastWeight = request.weight;
    out.width = request.width;
    out.height = request.height;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const bool on = request.character == U'A'   ? true
                        : request.character == U'B' ? (x + y) % 2 == 0
                                                    : x == 0;
        out.coverage[size_t(y * out.width + x)] = on ? 255 : 0;
      }
    }
    // The advance is half the cell width, so an 8-wide glyph advances 4 across and one full cell
    // down.
    out.advanceX = request.width / 2;
    out.advanceY = request.height;
    return true;
  }
  // Counts rasterizer calls, so tests can tell whether a glyph reached the rasterizer or came from
  // the cache.
  int calls = 0;
  std::string last;
  int lastWeight = 0;
};

class FontsTest : public ::testing::Test {
 protected:
  TableRasterizer glyphs;
  // Declared after the rasterizer so that the rasterizer is already built when the table takes it.
  FontTable fonts{glyphs};
  std::unique_ptr<TARGB8888> target = MakeImage(64, 64, 0);

  // Draws at the top-left corner in a square cell of `size` by `size`.
  TextExtent Text(std::string_view text, uint32_t colour = 0xFFFFFFFF, int font = 0, int size = 8,
                  bool vertical = false) {
    return DrawText(fonts, *target, 0, 0, vertical, font, colour, size, size, text);
  }
  // True while every pixel of the 64 × 64 target is still zero.
  bool Untouched() const { return testing::Pixels(*target) == std::vector<uint32_t>(64 * 64, 0); }
};

TEST_F(FontsTest, SpacesAndInvisibleTextOnlyAdvance) {
  // A space advances half the cell without calling the rasterizer, and the wide space advances a
  // whole cell. Written down, two spaces advance 16.
  EXPECT_EQ(Text(" "), (TextExtent{4, 8}));
  EXPECT_EQ(Text("　"_sj), (TextExtent{8, 8}));
  EXPECT_EQ(Text("  ", 0xFFFFFFFF, 0, 8, true), (TextExtent{4, 16}));
  EXPECT_EQ(glyphs.calls, 0);
  // Alpha 0 skips drawing but keeps the advance, so two glyphs of 4 give a width of 8.
  EXPECT_EQ(Text("AB", 0x00FFFFFF), (TextExtent{8, 8}));
  EXPECT_TRUE(Untouched());
  // Cells with no area draw nothing and do not advance.
  EXPECT_EQ(Text("A", 0xFFFFFFFF, 0, 0), (TextExtent{}));
  EXPECT_EQ(DrawText(fonts, *target, 0, 0, false, 0, 0xFFFFFFFF, 8, -1, "A"), (TextExtent{}));
  EXPECT_TRUE(Untouched());
}

TEST_F(FontsTest, WhiteOnTransparentKeepsCoverageInTheAlpha) {
  fonts.SetPlainSystemFont(1, "Face", 0, false, 1);
  Text("A", 0xFFFFFFFF, 1);
  // Full coverage times white gives 255 × 255 >> 8 = 254 in every channel.
  EXPECT_EQ(target->Pixel(3, 3), 0xFEFEFEFE);
  // Supersampling 2 averages 2 × 2 blocks: a half-covered block gives m = 127.
  fonts.SetPlainSystemFont(2, "Face", 0, false, 2);
  target = MakeImage(64, 64, 0);
  Text("B", 0xFFFFFFFF, 2);
  // The alpha is 255 × 127 >> 8 = 126, and the colour channels stay 0xFE.
  EXPECT_EQ(target->Pixel(3, 3), uint32_t(255 * 127 >> 8) << 24 | 0xFEFEFE);
  // Over an opaque pixel the mask mixes by m >> 1.
  target = MakeImage(64, 64, 0xFF000000);
  Text("B", 0xFFFFFFFF, 2);
  EXPECT_EQ(target->Pixel(3, 3), 0xFF7D7D7D);  // 255 × 63 >> 7
}

TEST_F(FontsTest, LayersTakeTheTextColourUnlessTheyKeepTheirOwn) {
  // The leading @ is dropped from the face, both in its name and in what the rasterizer receives.
  TSystemFont font{.face = "@Face", .supersampling = 1};
  font.layers[0] = {
      .colour = 0xFF0000FF, .dx = 2, .dy = 2, .weightStep = 3, .flags = kLayerKeepsRgb};
  font.layers[15] = {.colour = 0xFFFFFFFF};
  fonts.SetSystemFont(3, font);
  EXPECT_EQ(fonts.Font(3).Name(), "Face");
  target = MakeImage(64, 64, 0);
  Text("A", 0x80FF0000, 3);
  EXPECT_EQ(glyphs.last, "Face");
  // The text alpha 0x80 scaled by full coverage gives 128 × 255 >> 8 = 0x7F.
  EXPECT_EQ(target->Pixel(9, 9), 0x7F0000FEu);  // the shadow: its own blue, the text's alpha
  EXPECT_EQ(target->Pixel(0, 0), 0x7FFE0000u);  // the body in the text colour
}

TEST_F(FontsTest, CentringUsesTheAdvance) {
  fonts.SetPlainSystemFont(1, "Face", 0, true, 1);
  Text("C", 0xFFFFFFFF, 1);
  EXPECT_EQ(target->Pixel(2, 0) >> 24, 0xFEu);  // advance 4 in an 8-wide cell: 2 to the right
  EXPECT_EQ(target->Pixel(0, 0), 0u);
}

TEST_F(FontsTest, The257thGlyphReplacesTheFirst) {
  std::string text;  // 257 distinct two-byte codes
  // Each code has lead byte 0x88 + i / 0xBC and second byte 0x40 + i % 0xBC, so all kSlots + 1
  // codes differ.
  for (int i = 0; i <= TSystemFontCache::kSlots; ++i) {
    text += char(0x88 + i / 0xBC);
    text += char(0x40 + i % 0xBC);
  }
  Text(text);
  // Every code misses once, so the last one can only find a slot by replacing the first.
  EXPECT_EQ(fonts.Cache().Misses(), TSystemFontCache::kSlots + 1);
  Text(text.substr(text.size() - 2));
  // The newest code is still cached and adds no miss.
  EXPECT_EQ(fonts.Cache().Misses(), TSystemFontCache::kSlots + 1);
  Text(text.substr(0, 2));
  // The first code was pushed out and misses again.
  EXPECT_EQ(fonts.Cache().Misses(), TSystemFontCache::kSlots + 2);
}

TEST_F(FontsTest, GlyphKeysHoldTheWholeFaceName) {
  // Forty shared characters come before the digit that tells the faces apart.
  const std::string common(40, 'F');
  fonts.SetPlainSystemFont(1, common + "1", 0, false, 1);
  fonts.SetPlainSystemFont(2, common + "2", 0, false, 1);
  Text("A", 0xFFFFFFFF, 1);
  Text("A", 0xFFFFFFFF, 2);
  // Two misses mean the second face was not served from the first face's cached glyph.
  EXPECT_EQ(fonts.Cache().Misses(), 2);
  EXPECT_EQ(glyphs.last, common + "2");
}

TEST_F(FontsTest, HugeCellsLowerTheSupersampling) {
  fonts.SetPlainSystemFont(1, "Face", 0, false, 16);
  auto big = MakeImage(4, 4, 0);
  // A 1000 × 1000 cell at supersampling 16 still takes one rasterizer call and fills the 4 × 4
  // target completely.
  DrawText(fonts, *big, 0, 0, false, 1, 0xFFFFFFFF, 1000, 1000, "A");
  EXPECT_EQ(big->Pixel(0, 0), 0xFEFEFEFE);
  EXPECT_EQ(glyphs.calls, 1);
}

// A glyph set of 4 × 4 cells on one 64 × 64 page; "A" is cell 1, "ｱ" (0xB1) cell 2, "亜"
// (0x889F) cell 3.
GlyphSet SmallSet() {
  GlyphSet set;
  set.cellWidth = set.cellHeight = 4;
  set.pageCount = 1;
  set.pageWidth = set.pageHeight = 64;
  // One byte per page pixel, each an index into colours.
  set.pages.assign(64 * 64, 0);
  set.colours[1] = 0xFFFFFFFF;
  set.colours[2] = 0xFF000000;
  // The locator is the cell number. Ratios 128 and 64 give an advance of the full cell across and
  // half a cell down, as the extent {4, 2} at size 4 shows.
  for (auto [index, cell] : {std::pair{0x41, 1}, std::pair{0xB1, 2}, std::pair{0x089F, 3}}) {
    set.locators[size_t(index)] = uint16_t(cell);
    set.widthRatios[size_t(index)] = 128;
    set.heightRatios[size_t(index)] = 64;
    for (int y = 0; y < 4; ++y) {
      // Cells sit side by side along the page's top row, with cell n starting at column 4n. The
      // left two columns use colour 1 and the right two use colour 2.
      for (int x = 0; x < 4; ++x) set.pages[size_t(y * 64 + cell * 4 + x)] = x < 2 ? 1 : 2;
    }
  }
  return set;
}

MemoryStream Written(GlyphSet set) {
  MemoryStream stream;
  WriteGlyphSet(stream, set);
  // Rewound so that a reader starts at the header.
  stream.Seek(0);
  return stream;
}

TEST_F(FontsTest, GlyphSetsRoundTripAndRefuseBrokenFiles) {
  MemoryStream stream = Written(SmallSet());
  // The header plus one byte for each page pixel.
  EXPECT_EQ(stream.Size(), GlyphSet::kHeaderBytes + 64 * 64);
  auto read = ReadGlyphSet(stream);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pages, SmallSet().pages);
  EXPECT_EQ(read->locators, SmallSet().locators);
  EXPECT_EQ(read->colours, SmallSet().colours);

  struct Case {
    const char* name;
    std::function<void(GlyphSet&)> change;
    size_t cut;
  };
  // Each case breaks one thing: a zero cell width, a 63-row page with pages sized to match, a
  // stream one byte short of its pages, and a stream cut back into its header.
  for (const Case& c : {Case{"zero cell", [](GlyphSet& s) { s.cellWidth = 0; }, 0},
                        Case{"small page",
                             [](GlyphSet& s) {
                               s.pageHeight = 63;
                               s.pages.resize(63 * 64);
                             },
                             0},
                        Case{"short pages", [](GlyphSet&) {}, 1},
                        Case{"short header", [](GlyphSet&) {}, 64 * 64 + 100}}) {
    GlyphSet set = SmallSet();
    c.change(set);
    MemoryStream broken = Written(set);
    // The cut bytes come off the end before the stream is rewound.
    broken.Resize(broken.Size() - c.cut);
    broken.Seek(0);
    EXPECT_EQ(ReadGlyphSet(broken), nullptr) << c.name;
  }
  // With neither stream there is nothing to load, and the call fails.
  EXPECT_FALSE(fonts.LoadBitmapFont(1, "none", nullptr, nullptr));
}

class BitmapFontTest : public FontsTest {
 protected:
  // Font 1 gets only an across set, so vertical text in it has no set to draw from.
  void SetUp() override {
    MemoryStream across = Written(SmallSet());
    ASSERT_TRUE(fonts.LoadBitmapFont(1, "Small", &across, nullptr));
  }
};

TEST_F(BitmapFontTest, DrawsCellsOneToOneAndIndexesEachCodeRange) {
  EXPECT_EQ(fonts.Font(1).Name(), "Small");
  // Size 4 equals the cell, so the glyph is drawn one to one and advances 4 across and 2 down, as
  // the ratios give.
  EXPECT_EQ(Text("A", 0xFFFFFFFF, 1, 4), (TextExtent{4, 2}));
  EXPECT_EQ(target->Pixel(0, 0), 0xFEFEFEFE);
  EXPECT_EQ(target->Pixel(3, 3), 0xFE000000);
  const std::string kanji = "亜"_sj;
  // The one-byte 0xB1 and a two-byte code each reach their own cell.
  for (const std::string& code : std::vector<std::string>{"\xB1", kanji}) {
    target = MakeImage(64, 64, 0);
    EXPECT_EQ(Text(code, 0xFFFFFFFF, 1, 4), (TextExtent{4, 2})) << code.size();
    // (1, 1) lies in the white left half of each cell.
    EXPECT_EQ(target->Pixel(1, 1), 0xFEFEFEFE);
  }
  // Vertical writing has no set here: nothing is drawn, then font 0 takes the character.
  EXPECT_EQ(DrawText(fonts, *target, 0, 0, true, 1, 0xFFFFFFFF, 4, 4, "A"), (TextExtent{2, 4}));
}

TEST_F(BitmapFontTest, MissingGlyphsFallBackToFontZero) {
  const int before = glyphs.calls;
  // "A" comes from the set and advances 4, "C" comes from font 0 and advances 2, and the height is
  // the larger of the two, 4.
  EXPECT_EQ(Text("AC", 0xFFFFFFFF, 1, 4), (TextExtent{6, 4}));
  EXPECT_EQ(glyphs.calls, before + 1);  // "C" only
  // Drawn by font 1 alone, "C" gets no fallback, so only the width of "A" counts.
  EXPECT_EQ(fonts.DrawChars(1, *target, 0, 0, false, 0xFFFFFFFF, 4, 4, "AC"), (TextExtent{4, 0}));
  // Transparent text still advances.
  EXPECT_EQ(Text("A", 0x00FFFFFF, 1, 4), (TextExtent{4, 2}));
  // Indices outside the table are font 0.
  EXPECT_EQ(Text("A", 0xFFFFFFFF, 8, 4), (TextExtent{2, 4}));
  EXPECT_EQ(Text("A", 0xFFFFFFFF, -1, 4), (TextExtent{2, 4}));
}

TEST_F(BitmapFontTest, TintAddsTheTableToTheTextColour) {
  GlyphSet set = SmallSet();
  set.tint = true;
  set.colours[1] = 0x80102030;
  MemoryStream across = Written(std::move(set));
  ASSERT_TRUE(fonts.LoadBitmapFont(2, "Tinted", &across, nullptr));
  Text("A", 0xFF808080, 2, 4);
  // The RGB channels add, 0x80 + 0x10 = 0x90, and full coverage turns that into 0x90 × 255 >> 8 =
  // 0x8F. The alpha comes out as 0x7F.
  EXPECT_EQ(target->Pixel(0, 0), 0x7F8F9FAFu);
}

TEST_F(BitmapFontTest, OtherCellSizesScaleBilinearly) {
  target = MakeImage(64, 64, 0xFF000000);
  // Size 8 doubles the 4 × 4 cell, so each source column spreads over about two target columns and
  // column 2 stays nearly white.
  EXPECT_EQ(Text("A", 0xFFFFFFFF, 1, 8), (TextExtent{8, 4}));
  EXPECT_EQ(target->Pixel(2, 0), 0xFFFCFCFC);
  EXPECT_EQ(target->Pixel(3, 0), 0xFF7E7E7E);  // half way from the white to the black column
  EXPECT_EQ(target->Pixel(6, 6), 0xFF000000);
}

TEST_F(FontsTest, MadeSetsDrawAsTheirSystemFont) {
  const std::string text = "AB"_sj + "ー"_sj;
  std::vector<uint32_t> codes = {'A', 'B', 0x815B};
  GlyphSet across, down;
  const GlyphSetRecipe recipe{.face = "Face", .cellWidth = 8, .cellHeight = 8, .supersampling = 2};
  // Each listed code is rasterized from the recipe's face at 8 × 8 with supersampling 2. The
  // vertical recipe fills the down set.
  ASSERT_TRUE(MakeGlyphSet(fonts.Cache(), recipe, codes, across));
  GlyphSetRecipe vertical = recipe;
  vertical.vertical = true;
  ASSERT_TRUE(MakeGlyphSet(fonts.Cache(), vertical, codes, down));
  // Code 0 was not in the list and has no cell.
  EXPECT_EQ(across.locators[0], 0);
  MemoryStream acrossBytes = Written(std::move(across)), downBytes = Written(std::move(down));
  ASSERT_TRUE(fonts.LoadBitmapFont(1, "Made", &acrossBytes, &downBytes));
  fonts.SetPlainSystemFont(2, "Face", 0, false, 2);
  auto fromSystem = MakeImage(64, 64, 0);
  // Font 2 draws the same face through the rasterizer, and both the extents and every pixel must
  // match those of the made set.
  EXPECT_EQ(Text(text, 0xFFFFFFFF, 1),
            DrawText(fonts, *fromSystem, 0, 0, false, 2, 0xFFFFFFFF, 8, 8, text));
  EXPECT_EQ(testing::Pixels(*target), testing::Pixels(*fromSystem));
  // Written down, the bar (a left column in these glyphs) is turned into a top row.
  target = MakeImage(64, 64, 0);
  DrawText(fonts, *target, 0, 0, true, 1, 0xFFFFFFFF, 8, 8, "ー"_sj);
  // Alpha 0x7E is half coverage: a one-pixel column at supersampling 2 fills half of each 2 × 2
  // block, and 255 × 127 >> 8 = 126.
  EXPECT_EQ(target->Pixel(5, 0) >> 24, 0x7Eu);
  EXPECT_EQ(target->Pixel(0, 5), 0u);
}

TEST(RealFonts, IpaGothicGlyphsCoverTheirCellAndAdvanceByTheEm) {
  auto catalog = platform::FontCatalog::Create();
  auto rasterizer = platform::GlyphRasterizer::Create(*catalog);
  // The table is built on the platform's own rasterizer instead of TableRasterizer.
  FontTable fonts(*rasterizer);
  auto target = MakeImage(64, 64, 0);
  EXPECT_EQ(DrawText(fonts, *target, 0, 0, false, 0, 0xFFFFFFFF, 32, 32, "あ"_sj),
            (TextExtent{32, 32}));
  std::set<uint32_t> alphas;
  for (uint32_t pixel : testing::Pixels(*target)) alphas.insert(pixel >> 24);
  // These are the alphas 255 × m >> 8 for m of 0, 63, 127, 191 and 255, the coverages a 2 × 2
  // average gives. More than three of them must appear.
  const std::set<uint32_t> levels = {0, 255 * 63 >> 8, 255 * 127 >> 8, 255 * 191 >> 8,
                                     255 * 255 >> 8};
  EXPECT_TRUE(std::includes(levels.begin(), levels.end(), alphas.begin(), alphas.end()));
  EXPECT_GT(alphas.size(), 3u);
  EXPECT_EQ(DrawText(fonts, *target, 0, 0, false, 0, 0xFFFFFFFF, 32, 32, "A"),
            (TextExtent{16, 32}));
  // Weight 700 on a face without a bold cut: a thicker outline, one pixel more advance.
  auto inked = [&](int font) {
    target = MakeImage(64, 64, 0);
    const TextExtent extent = DrawText(fonts, *target, 0, 0, false, font, 0xFFFFFFFF, 32, 32, "A");
    const auto pixels = testing::Pixels(*target);
    return std::pair(
        extent, std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; }));
  };
  // The same face twice: font 2 with weightStep 3 and font 3 with none.
  TSystemFont bold{.face = "ＭＳ ゴシック"_sj, .supersampling = 1};
  bold.layers[0] = {.colour = 0xFFFFFFFF, .weightStep = 3};
  fonts.SetSystemFont(2, bold);
  bold.layers[0].weightStep = 0;
  fonts.SetSystemFont(3, bold);
  const auto [boldExtent, boldInk] = inked(2);
  const auto [regularExtent, regularInk] = inked(3);
  EXPECT_EQ(regularExtent, (TextExtent{16, 32}));
  EXPECT_EQ(boldExtent, (TextExtent{17, 32}));
  EXPECT_GT(boldInk, regularInk);
  // A face no font answers to still draws, with the Japanese fallback.
  fonts.SetPlainSystemFont(1, "No Such Face", 0, false, 2);
  EXPECT_EQ(DrawText(fonts, *target, 0, 0, false, 1, 0xFFFFFFFF, 32, 32, "あ"_sj),
            (TextExtent{32, 32}));
}

}  // namespace
}  // namespace nax
