// Shows cell-list frames with Japanese text (IPAGothic through the system font, and a
// bitmap font made from it) in a real window, presenting the same frames to a headless
// display as well. A sprite moves in one band for the first frames, so later frames send
// only that band's rows, then nothing. Once the frames are still, the headless frame goes
// to DIR/expected.ppm for the screenshot comparison of cell_list_window_test.sh, and DIR/ready
// is written; the probe ends when DIR/done appears. Exit status 0 on success.
//   cell_list_window_probe DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/fonts.h"
#include "graphics/core/glyph_set_maker.h"
#include "platform/headless/display.h"
#include "platform/platform.h"
#include "text/encoding.h"

namespace {

using namespace nax;
namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

void WritePpm(const fs::path& path, std::span<const uint32_t> frame) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  for (uint32_t pixel : frame) out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
}

void Touch(const fs::path& path) { std::ofstream(path) << "\n"; }

// Two lines of text: the system font, then a bitmap font made from the same face.
void DrawCaption(FontTable& fonts, TARGB8888& image) {
  const std::string line = text::Utf8ToCp932("セル一覧「漢字かな」Nax");
  std::vector<uint32_t> codes;
  for (size_t pos = 0; pos < line.size(); pos += (uint8_t(line[pos]) >= 0x80 ? 2 : 1)) {
    codes.push_back(uint8_t(line[pos]) >= 0x80
                        ? uint32_t(uint8_t(line[pos])) << 8 | uint8_t(line[pos + 1])
                        : uint8_t(line[pos]));
  }
  GlyphSet set;
  MakeGlyphSet(fonts.Cache(),
               {.face = text::Utf8ToCp932("ＭＳ ゴシック"), .cellWidth = 24, .cellHeight = 24},
               codes, set);
  MemoryStream bytes;
  WriteGlyphSet(bytes, set);
  bytes.Seek(0);
  fonts.LoadBitmapFont(1, "probe", &bytes, nullptr);
  DrawText(fonts, image, 4, 4, false, 0, 0xFFFFFFFF, 24, 24, line);
  DrawText(fonts, image, 4, 36, false, 1, 0xFFFFE080, 24, 24, line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cell_list_window_probe DIR\n");
    return 2;
  }
  const fs::path work = argv[1];
  fs::create_directories(work / "game");
  std::string error;
  auto platform = platform::Platform::Create(
      {.gameFolder = work / "game", .writeRoot = work / "written"}, &error);
  if (!platform) {
    std::fprintf(stderr, "cell_list_window_probe: %s\n", error.c_str());
    return 1;
  }
  platform::Display& window = platform->display();
  window.SetCaption("nax cell list probe");
  platform::HeadlessDisplay headless;
  if (!window.Open(kWidth, kHeight) || !headless.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "cell_list_window_probe: no window\n");
    return 1;
  }
  FontTable fonts(platform->glyphs());
  TARGB8888 caption;
  caption.SetSize(kWidth, 64);
  DrawCaption(fonts, caption);
  TARGB8888CellDraw cells;
  cells.SetScreenSize(kWidth, kHeight);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (uint64_t frame = 1; !fs::exists(work / "done"); ++frame) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "cell_list_window_probe: no screenshot was taken\n");
      return 1;
    }
    platform->BeginFrame(frame);
    cells.AddFill(0, 0, 1, 0xFF203050, 0, 0, kWidth, 120);
    cells.AddImage(0, 30, {.mode = 2}, &caption, 0, 10, {0, 0, kWidth, 64});
    const int sprite = 20 + int(std::min<uint64_t>(frame, 10)) * 8;
    cells.AddFill(sprite, 150, 2, 0xC0E04020, 0, 20, sprite + 40, 170);
    cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    cells.Present(window, false, RowParity::kEvery);
    cells.Present(headless, false, RowParity::kEvery);
    if (frame == 20) {
      const auto shown = window.LastFrame(), expected = headless.LastFrame();
      if (!std::equal(shown.begin(), shown.end(), expected.begin(), expected.end())) {
        std::fprintf(
            stderr,
            "cell_list_window_probe: the window's back surface is not the headless frame\n");
        return 1;
      }
      WritePpm(work / "expected.ppm", expected);
      Touch(work / "ready");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
