// Types one line with ruby into two message windows, horizontal and vertical, in IPAGothic
// (the engine's "ＭＳ ゴシック"), in a real window and on a headless display; once both have
// typed everything, cell_frame_test.sh compares the window with the headless frame.
//   message_window_probe DIR
#include <cstdio>

#include "data/data_lookup.h"
#include "data/shared_random.h"
#include "graphics/core/fonts.h"
#include "graphics/objects/message_lib.h"
#include "tests/graphics/objects/message_fixture.h"
#include "tests/platform/cell_frame_probe.h"
#include "text/encoding.h"

namespace {

using namespace nax;

constexpr int kFrameMs = 16;
constexpr int kStillFrames = 5;

void Start(TMessageLib& window, int y, int height, bool vertical) {
  window.MoveTo(8, y, 0, 0);
  window.SetArea(0, 0, 304, height);
  window.SetVertical(vertical);
  window.Show();
  window.SetSize(24, 24);
  window.SetPitch(0, 12);
  window.SetRubySize(10, 10);
  window.AddText(text::Utf8ToCp932("「雨が上がったら、[rb,港,みなと]まで歩こう。」"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: message_window_probe DIR\n");
    return 2;
  }
  test::CellFrameProbe probe;
  if (!probe.Open(argv[1], "nax message window probe", 320, 240)) return 1;
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  RuntimeRandom runtimeRandom{1};
  int32_t messageAlpha = 255;
  DataLookup data{probe.Platform().files()};
  const ImageServices services{
      {images, sounds, random, nullptr, messageAlpha}, data, runtimeRandom};
  FontTable fonts(probe.Platform().glyphs());
  test::RecordingHost host;
  const MessageServices message{fonts, host};
  TMessageLib across(services, message), down(services, message);
  Start(across, 8, 84, false);
  Start(down, 100, 132, true);
  int still = 0;
  return probe.Run([&](TARGB8888CellDraw& cells, uint64_t) {
    cells.AddFill(0, 0, 1, 0xFF203050, 0, 0, cells.ScreenWidth(), cells.ScreenHeight());
    for (TMessageLib* window : {&across, &down}) {
      window->Update(255, kFrameMs);
      window->Draw(cells, 255, 0, 0);
    }
    const bool typed = across.State() == TMessageLib::kIdle && down.State() == TMessageLib::kIdle;
    still = typed ? still + 1 : 0;
    return still >= kStillFrames;
  });
}
