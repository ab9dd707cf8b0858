// nax-make-font FONT NAME OUTDIR [--cell W H] [--supersampling S] [--chars FILE] [--dump DIR]
// Writes the bitmap font NAME as OUTDIR/NAME.of (horizontal writing) and OUTDIR/@NAME.of
// (vertical writing) from FONT, a font file or an installed family. The glyphs are drawn
// by the engine's own glyph cache; --chars takes the characters from a UTF-8 text file
// (default: every character of CP932); --dump writes each page and a sample of the new
// font drawn by the engine as PNG pictures.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/fonts.h"
#include "graphics/core/glyph_set_maker.h"
#include "graphics/core/png_writer.h"
#include "platform/font_catalog.h"
#include "platform/glyph_rasterizer.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace fs = std::filesystem;

namespace nax {
namespace {

// The parsed command line. Recipe fields not set by options keep GlyphSetRecipe's defaults, and an
// absent chars or dump path means the CP932 set and no pictures.
struct Options {
  std::string font;
  std::string name;
  fs::path outDir;
  GlyphSetRecipe recipe;
  std::optional<fs::path> chars;
  std::optional<fs::path> dump;
};

// The installed fonts, except that the face the tool was given as a file serves every name.
class FileCatalog final : public platform::FontCatalog {
 public:
  FileCatalog(std::unique_ptr<platform::FontCatalog> installed,
              std::optional<platform::FontFile> file)
      : installed_(std::move(installed)), file_(std::move(file)) {}
  // The family list and the Japanese fallback always come from the installed fonts, even when a
  // file was given.
  std::vector<platform::FontFamily> Families() const override { return installed_->Families(); }
  std::optional<platform::FontFile> FindFamily(std::string_view family) const override {
    // When a file was given, every family name and weight resolves to that same file.
    return file_ ? file_ : installed_->FindFamily(family);
  }
  std::optional<platform::FontFile> FileFor(std::string_view family, int weight) const override {
    return file_ ? file_ : installed_->FileFor(family, weight);
  }
  std::optional<platform::FontFile> JapaneseFallback() const override {
    return installed_->JapaneseFallback();
  }

 private:
  std::unique_ptr<platform::FontCatalog> installed_;
  std::optional<platform::FontFile> file_;
};

// Options may appear before, between or after the three positional arguments. value() advances i
// past the value it takes, so "--cell 16" without a height is refused.
std::optional<Options> Parse(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc), positional;
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    auto value = [&]() -> std::optional<std::string> {
      return i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
    };
    if (args[i] == "--cell") {
      auto w = value(), h = value();
      if (!w || !h) return std::nullopt;
      options.recipe.cellWidth = std::stoi(*w);
      options.recipe.cellHeight = std::stoi(*h);
    } else if (args[i] == "--supersampling") {
      auto s = value();
      if (!s) return std::nullopt;
      options.recipe.supersampling = std::stoi(*s);
    } else if (args[i] == "--chars" || args[i] == "--dump") {
      std::optional<fs::path>& option = args[i] == "--chars" ? options.chars : options.dump;
      auto path = value();
      if (!path) return std::nullopt;
      option = fs::path(*path);
    } else {
      positional.push_back(args[i]);
    }
  }
  // Exactly three positional arguments: font, name and output folder.
  if (positional.size() != 3) return std::nullopt;
  options.font = positional[0];
  options.name = positional[1];
  options.outDir = positional[2];
  return options;
}

// A file that cannot be opened reads as an empty string, which gives no characters.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, and reports false when opening or writing fails.
bool WriteWhole(const fs::path& path, std::span<const uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// The distinct character codes of a UTF-8 text, in their order.
std::vector<uint32_t> CodesOf(const std::string& utf8) {
  // The text is converted to CP932 first. A two-byte character becomes lead << 8 | trail, so bytes
  // 0x82 0xA0 give 0x82A0.
  const std::string cp932 = text::Utf8ToCp932(utf8);
  std::vector<uint32_t> codes;
  std::set<uint32_t> seen;
  for (size_t pos = 0; pos < cp932.size();) {
    const size_t length =
        text::CharLength(cp932, pos, [](uint8_t b) { return text::IsGlyphLeadByte(b); });
    uint32_t code = uint8_t(cp932[pos]);
    if (length == 2) code = code << 8 | uint8_t(cp932[pos + 1]);
    // Codes below 0x20, such as newlines, are dropped; a repeated character is kept once, at its
    // first position.
    if (code >= 0x20 && seen.insert(code).second) codes.push_back(code);
    pos += length;
  }
  return codes;
}

// Each page with the white ramp, and a sample line drawn with the new font by DrawText.
bool Dump(const fs::path& dir, const std::string& name, const GlyphSet& set, MemoryStream& across,
          MemoryStream& down, platform::GlyphRasterizer& glyphs, const std::string& sample) {
  // Each page holds one byte per pixel, an index into set.colours, so a page takes pageWidth ×
  // pageHeight bytes.
  const size_t pageBytes = size_t(set.pageWidth) * set.pageHeight;
  for (int page = 0; page < set.pageCount; ++page) {
    std::vector<uint32_t> pixels(pageBytes);
    for (size_t i = 0; i < pageBytes; ++i)
      pixels[i] = set.colours[set.pages[size_t(page) * pageBytes + i]];
    const std::string file = name + "_page" + std::to_string(page) + ".png";
    if (!WriteWhole(dir / file, EncodePng(pixels.data(), set.pageWidth, set.pageHeight)))
      return false;
  }
  FontTable fonts(glyphs);
  // WriteGlyphSet has left both streams at their ends, so they are rewound before the font is
  // loaded from them into slot 1.
  across.Seek(0);
  down.Seek(0);
  fonts.LoadBitmapFont(1, name, &across, &down);
  TARGB8888 picture;
  // The picture is 24 cells wide and two cells high.
  picture.SetSize(set.cellWidth * 24, set.cellHeight * 2);
  DrawText(fonts, picture, 0, 0, false, 1, 0xFFFFFFFF, set.cellWidth, set.cellHeight, sample);
  return WriteWhole(dir / (name + "_sample.png"), EncodePng(picture));
}

int Run(const Options& options) {
  std::optional<platform::FontFile> file;
  // An existing file is used as face 0 for every family; otherwise FONT is looked up as an
  // installed family.
  if (fs::is_regular_file(options.font)) file = platform::FontFile{options.font, 0};
  FileCatalog catalog(platform::FontCatalog::Create(), file);
  auto rasterizer = platform::GlyphRasterizer::Create(catalog);
  TSystemFontCache cache(*rasterizer);
  const std::vector<uint32_t> codes =
      options.chars ? CodesOf(ReadWhole(*options.chars)) : AllCp932Codes();
  GlyphSetRecipe recipe = options.recipe;
  // The face name is stored in CP932, the same text FONT was given as.
  recipe.face = text::Utf8ToCp932(options.font);
  GlyphSet across, down;
  if (!MakeGlyphSet(cache, recipe, codes, across) ||
      !MakeGlyphSet(cache,
                    {recipe.face, recipe.cellWidth, recipe.cellHeight, recipe.supersampling, true},
                    codes, down)) {
    std::cerr << "nax-make-font: the characters or the cell size do not fit a glyph set\n";
    return 1;
  }
  MemoryStream acrossBytes, downBytes;
  WriteGlyphSet(acrossBytes, across);
  WriteGlyphSet(downBytes, down);
  if (!WriteWhole(options.outDir / (options.name + ".of"), acrossBytes.Bytes()) ||
      !WriteWhole(options.outDir / ("@" + options.name + ".of"), downBytes.Bytes())) {
    std::cerr << "nax-make-font: cannot write into " << options.outDir << "\n";
    return 1;
  }
  // The page pictures come from the horizontal set only; the sample is drawn from both written
  // files after they are loaded back.
  if (options.dump && !Dump(*options.dump, options.name, across, acrossBytes, downBytes,
                            *rasterizer, text::Utf8ToCp932("Nax「あいうえお」漢字、ｶﾀｶﾅ"))) {
    std::cerr << "nax-make-font: cannot write into " << *options.dump << "\n";
    return 1;
  }
  // Reports the character count and the page count of the horizontal set.
  std::cout << codes.size() << " characters, " << int(across.pageCount) << " pages a set\n";
  return 0;
}

}  // namespace
}  // namespace nax

int main(int argc, char** argv) {
  const std::optional<nax::Options> options = nax::Parse(argc, argv);
  if (!options) {
    std::cerr << "usage: nax-make-font FONT NAME OUTDIR [--cell W H] [--supersampling S] "
                 "[--chars UTF8FILE] [--dump DIR]\n";
    // Exit status 2 marks a usage error; Run gives 1 for a failure and 0 for success.
    return 2;
  }
  return nax::Run(*options);
}
