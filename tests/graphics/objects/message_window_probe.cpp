// Types one line with ruby into two message windows, horizontal and vertical, in IPAGothic
// (the engine's "ＭＳ ゴシック"), shown in a real window and presented to a headless display
// as well. Once both windows have typed everything, the headless frame goes to
// DIR/expected.ppm for the screenshot comparison of message_window_test.sh and DIR/ready is
// written; the probe ends when DIR/done appears. Exit status 0 on success.
//   message_window_probe DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/data_lookup.h"
#include "data/shared_random.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/fonts.h"
#include "graphics/objects/message_lib.h"
#include "platform/headless/display.h"
#include "platform/platform.h"
#include "tests/graphics/objects/message_fixture.h"
#include "text/encoding.h"

namespace {

using namespace nax;
namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrameMs = 16;

void WritePpm(const fs::path& path, std::span<const uint32_t> frame) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  for (uint32_t pixel : frame) out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
}

void Touch(const fs::path& path) { std::ofstream(path) << "\n"; }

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
  const fs::path work = argv[1];
  fs::create_directories(work / "game");
  std::string error;
  auto platform = platform::Platform::Create(
      {.gameFolder = work / "game", .writeRoot = work / "written"}, &error);
  if (!platform) {
    std::fprintf(stderr, "message_window_probe: %s\n", error.c_str());
    return 1;
  }
  platform::Display& display = platform->display();
  display.SetCaption("nax message window probe");
  platform::HeadlessDisplay headless;
  if (!display.Open(kWidth, kHeight) || !headless.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "message_window_probe: no window\n");
    return 1;
  }
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  RuntimeRandom runtimeRandom{1};
  int32_t messageAlpha = 255;
  DataLookup data{platform->files()};
  const ImageServices services{
      {images, sounds, random, nullptr, messageAlpha}, data, runtimeRandom};
  FontTable fonts(platform->glyphs());
  test::RecordingHost host;
  const MessageServices message{fonts, host};
  TMessageLib across(services, message), down(services, message);
  Start(across, 8, 84, false);
  Start(down, 100, 132, true);
  TARGB8888CellDraw cells;
  cells.SetScreenSize(kWidth, kHeight);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int still = 0;
  for (uint64_t frame = 1; !fs::exists(work / "done"); ++frame) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "message_window_probe: no screenshot was taken\n");
      return 1;
    }
    platform->BeginFrame(frame);
    for (TMessageLib* window : {&across, &down}) window->Update(255, kFrameMs);
    cells.AddFill(0, 0, 1, 0xFF203050, 0, 0, kWidth, kHeight);
    across.Draw(cells, 255, 0, 0);
    down.Draw(cells, 255, 0, 0);
    cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    cells.Present(display, false, RowParity::kEvery);
    cells.Present(headless, false, RowParity::kEvery);
    const bool typed = across.State() == TMessageLib::kIdle && down.State() == TMessageLib::kIdle;
    if (typed && ++still == 5) {
      const auto shown = display.LastFrame(), expected = headless.LastFrame();
      if (!std::equal(shown.begin(), shown.end(), expected.begin(), expected.end())) {
        std::fprintf(stderr,
                     "message_window_probe: the window's back surface is not the headless frame\n");
        return 1;
      }
      WritePpm(work / "expected.ppm", expected);
      Touch(work / "ready");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
