// Shows cell-list frames with Japanese text (IPAGothic through the system font, and a
// bitmap font made from it) in a real window, presenting the same frames to a headless
// display as well. A sprite moves in one band for the first frames, so later frames send
// only that band's rows, then nothing. Once the frames are still, the headless frame goes
// to DIR/expected.ppm for the screenshot comparison of cell_frame_test.sh, and DIR/ready
// is written; the probe ends when DIR/done appears. Exit status 0 on success.
//   cell_list_window_probe DIR
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/fonts.h"
#include "graphics/core/glyph_set_maker.h"
#include "tests/platform/cell_frame_probe.h"
#include "text/encoding.h"

namespace {

using namespace nax;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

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
  test::CellFrameProbe probe;
  if (!probe.Open(argv[1], "nax cell list probe", kWidth, kHeight)) return 1;
  FontTable fonts(probe.Platform().glyphs());
  TARGB8888 caption;
  caption.SetSize(kWidth, 64);
  DrawCaption(fonts, caption);
  return probe.Run([&](TARGB8888CellDraw& cells, uint64_t frame) {
    cells.AddFill(0, 0, 1, 0xFF203050, 0, 0, kWidth, 120);
    cells.AddImage(0, 30, {.mode = 2}, &caption, 0, 10, {0, 0, kWidth, 64});
    const int sprite = 20 + int(std::min<uint64_t>(frame, 10)) * 8;
    cells.AddFill(sprite, 150, 2, 0xC0E04020, 0, 20, sprite + 40, 170);
    return frame >= 20;
  });
}
