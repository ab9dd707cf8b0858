/*
 * Tests how font settings become system-font layer stacks and how `ApplyFonts` fills a `FontTable`
 * from a settings record. `SystemFontFromSettings` maps style bits to coloured layers around a
 * white body layer. `ApplyFonts` takes a slot's bitmap glyph set from game data when one reads,
 * and otherwise the system family of that name. `BlankGlyphs` lets the table be built without
 * drawing any glyph.
 */
#include "shell/apply_fonts.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax {
namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFixture;
using text::operator""_sj;

class BlankGlyphs final : public platform::GlyphRasterizer {
 public:
  // Refuses every glyph, so no real font is needed to build or look up faces.
  bool Rasterize(const platform::GlyphRequest&, platform::GlyphBitmap&) override { return false; }
};

TEST(SystemFontFromSettings, StyleBitsBecomeLayersInTheStyleColour) {
  struct Case {
    int32_t style;
    std::vector<int> layersOn;
    int8_t bodyWeight;
  };
  // Each row lists the layers whose alpha is nonzero. Style 0 gives only the body layer 15, and
  // bit 1 gives the body weight step 3. Bit 2 adds shadow layer 0, bit 4 adds layers 2–5, and bit
  // 8 adds layers 2–9.
  for (const Case& c : {Case{0, {15}, 0}, Case{1, {15}, 3}, Case{2, {0, 15}, 0},
                        Case{4 | 1, {2, 3, 4, 5, 15}, 3}, Case{8, {2, 3, 4, 5, 6, 7, 8, 9, 15}, 0},
                        Case{2 | 4 | 8, {0, 2, 3, 4, 5, 6, 7, 8, 9, 15}, 0}}) {
    const TSystemFont font = SystemFontFromSettings("Face", 4, c.style, 0x123456);
    std::vector<int> on;
    for (int i = 0; i < TSystemFont::kLayerCount; ++i) {
      // A layer counts as on when the top byte of its colour, its alpha, is nonzero.
      if (font.layers[size_t(i)].colour >> 24) on.push_back(i);
    }
    EXPECT_EQ(on, c.layersOn) << "style " << c.style;
    // The body layer stays opaque white whatever the style colour is.
    EXPECT_EQ(font.layers[15].colour, 0xFFFFFFFF);
    EXPECT_EQ(font.layers[15].weightStep, c.bodyWeight);
    EXPECT_EQ(font.supersampling, 4);
  }
  const TSystemFont shadowed = SystemFontFromSettings("Face", 1, 2 | 4 | 8, 0x123456);
  const FontLayer& shadow = shadowed.layers[0];
  // The shadow takes the style colour's RGB with alpha 0x66: 0x123456 becomes 0x66123456.
  EXPECT_EQ(shadow.colour, 0x66123456u);
  EXPECT_EQ(shadow.dx, 2);
  EXPECT_EQ(shadow.dy, 2);
  EXPECT_EQ(shadow.flags, kLayerKeepsRgb);
  // The wide outline moves the thin outline's layers out to two pixels.
  EXPECT_EQ(shadowed.layers[2].dx, -2);
  EXPECT_EQ(shadowed.layers[9].colour, 0xFF123456u);
  EXPECT_EQ(shadowed.layers[9].dy, 1);
}

class ApplyFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slot 0 has an empty name, the shadow style and `aa` 2. The test below shows it gets the face
    // "ＭＳ ゴシック", supersampling 4 and a 0x660000FF shadow.
    record.settings.fonts[0] = {.name = "", .style = 2, .aa = 2, .styleColor = 0x0000FF};
    record.settings.fonts[1] = {.name = "Small"};
    // Marks the "Small" face of slot 1 as game data, so `ApplyFonts` looks for
    // `system/font/Small.of` under the data root.
    record.fontLists[1] = {{"Small", FontOrigin::kGameData}};
  }
  // Builds the game folder, optionally writes the glyph set, opens the file system with game and
  // write roots, and finds the data roots before applying. Passing no file leaves the set missing.
  void Apply(std::optional<std::string> smallFile) {
    std::filesystem::create_directories(temp.path() / "game/GameData/data0");
    if (smallFile)
      WriteFixture(temp.path() / "game/GameData/data0/system/font/Small.of", *smallFile);
    files = platform::FileSystem::Open(temp.path() / "game", temp.path() / "write", nullptr);
    ASSERT_TRUE(files);
    lookup = std::make_unique<DataLookup>(*files, (temp.path() / "mounts").native());
    ASSERT_TRUE(lookup->FindDataRoots("GameData\\", ""));
    ApplyFonts(record, fonts, *lookup);
  }
  // The smallest glyph set the tests need: one 32 × 32 page of 2 × 2 cells, serialised with
  // `WriteGlyphSet`.
  static std::string SmallSet() {
    GlyphSet set;
    set.cellWidth = set.cellHeight = 2;
    set.pageCount = 1;
    set.pageWidth = set.pageHeight = 32;
    set.pages.assign(32 * 32, 0);
    MemoryStream stream;
    WriteGlyphSet(stream, set);
    return std::string(stream.View());
  }

  TempFolder temp;
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<DataLookup> lookup;
  BlankGlyphs glyphs;
  FontTable fonts{glyphs};
  TSystemData record;
};

TEST_F(ApplyFontsTest, AGameFaceLoadsFromItsSetAndSlotsTakeTheirEffects) {
  Apply(SmallSet());
  EXPECT_TRUE(fonts.Font(1).IsBitmap());
  EXPECT_EQ(fonts.Font(1).Name(), "Small");
  const TSystemFont* first = fonts.Font(0).System();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->face, "ＭＳ ゴシック"_sj);
  EXPECT_EQ(first->supersampling, 4);
  EXPECT_EQ(first->layers[0].colour, 0x660000FFu);
  // Slot 2 is left at its defaults and gets supersampling 1.
  EXPECT_EQ(fonts.Font(2).System()->supersampling, 1);
}

TEST_F(ApplyFontsTest, WithoutAReadableSetTheFamilyOfThatNameIsUsed) {
  // Covers both a missing file and a five-byte file that does not read as a glyph set.
  for (std::optional<std::string> file :
       {std::optional<std::string>(), std::optional<std::string>("short")}) {
    // Slot 1 first holds a different family, so the check below shows that `ApplyFonts` replaced
    // it with the family named "Small".
    fonts.SetPlainSystemFont(1, "ＭＳ ゴシック"_sj, 0, false, 2);
    Apply(file);
    ASSERT_FALSE(fonts.Font(1).IsBitmap());
    EXPECT_EQ(fonts.Font(1).System()->face, "Small");
  }
}

}  // namespace
}  // namespace nax
