// Opens a real window through the platform layer, presents a known frame after one that
// lacks its lower rows (the frame is also written to DIR/expected.ppm for the screenshot
// comparison), then checks that the clicks of window_test.sh arrive in order with the
// right game coordinates, and that a message box and an input box drawn over the window
// take the keys typed into them. Exit status 0 on success.
// With "toggle" it instead shows the frame, goes full screen and back, and waits for
// DIR/seen (the script's screenshot) before it ends.
//   window_probe DIR [toggle]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "text/encoding.h"

namespace {

using namespace nax::platform;
namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::vector<uint32_t> TestFrame() {
  std::vector<uint32_t> frame;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t red = x * 255 / (kWidth - 1), green = y * 255 / (kHeight - 1), blue = (x ^ y) & 0xFF;
      frame.push_back(0xFF000000u | red << 16 | green << 8 | blue);
    }
  }
  return frame;
}

void WritePpm(const fs::path& path, const std::vector<uint32_t>& frame) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
  for (uint32_t pixel : frame) out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
}

void Touch(const fs::path& path) { std::ofstream(path) << "\n"; }

// Shows the boxes; window_test.sh answers them with the keyboard.
bool AnswerBoxes(Platform& platform, const fs::path& work) {
  using nax::text::Utf8ToCp932;
  const DialogButton buttons[] = {{Utf8ToCp932("はい"), 1}, {Utf8ToCp932("いいえ"), 0}};
  MessageBoxRequest box{Utf8ToCp932("確認"), Utf8ToCp932("終了しますか？"), buttons,
                        /*focusedButton=*/1, -1};
  Touch(work / "message-box");
  int result = platform.dialogs().ShowMessageBox(box);
  if (result != 0) {
    std::fprintf(stderr, "window_probe: the message box gave %d, not the focused button's 0\n",
                 result);
    return false;
  }
  Touch(work / "input-box");
  auto text =
      platform.dialogs().ShowInputBox({Utf8ToCp932("名前"), Utf8ToCp932("名前を入力"), "x"});
  if (text != "xabc") {
    std::fprintf(stderr, "window_probe: the input box gave \"%s\"\n",
                 text.value_or("<cancelled>").c_str());
    return false;
  }
  return true;
}

// A few frames while the window settles, its events drained.
void PresentFor(Platform& platform, const std::vector<uint32_t>& frame, int frames) {
  for (int i = 0; i < frames; ++i) {
    platform.BeginFrame(uint64_t(i) + 1);
    platform.display().Present(frame);
    while (platform.events().Poll()) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int ToggleFullScreen(Platform& platform, const std::vector<uint32_t>& frame, const fs::path& work) {
  PresentFor(platform, frame, 20);
  Display& display = platform.display();
  if (!display.SetFullScreen(true)) std::fprintf(stderr, "window_probe: full screen refused\n");
  PresentFor(platform, frame, 20);
  if (!display.SetFullScreen(false) || display.IsFullScreen()) {
    std::fprintf(stderr, "window_probe: the window did not leave full screen\n");
    return 1;
  }
  PresentFor(platform, frame, 20);
  Touch(work / "ready");
  for (int i = 0; i < 3000 && !fs::exists(work / "seen"); ++i) PresentFor(platform, frame, 1);
  return 0;
}

struct ExpectedClick {
  EventKind kind;
  int x, y, button;
};

}  // namespace

int main(int argc, char** argv) {
  const bool toggle = argc == 3 && std::string_view(argv[2]) == "toggle";
  if (argc != 2 && !toggle) {
    std::fprintf(stderr, "usage: window_probe DIR [toggle]\n");
    return 2;
  }
  fs::path work = argv[1];
  fs::create_directories(work / "game");
  std::string error;
  auto platform =
      Platform::Create({.gameFolder = work / "game", .writeRoot = work / "written"}, &error);
  if (!platform) {
    std::fprintf(stderr, "window_probe: %s\n", error.c_str());
    return 1;
  }
  Display& display = platform->display();
  display.SetCaption("nax window probe");
  if (!display.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "window_probe: no window\n");
    return 1;
  }
  std::vector<uint32_t> frame = TestFrame();
  WritePpm(work / "expected.ppm", frame);
  if (toggle) return ToggleFullScreen(*platform, frame, work);
  // The first frames lack the lower rows: the screenshot must show the change, which the
  // window uploads row by row.
  std::vector<uint32_t> partial = frame;
  std::fill(partial.begin() + kWidth * (kHeight * 3 / 4), partial.end(), 0xFF000000u);

  const ExpectedClick expected[] = {
      {EventKind::kMouseDown, 10, 20, kLeftButton},
      {EventKind::kMouseUp, 10, 20, kLeftButton},
      {EventKind::kMouseDown, 100, 60, kRightButton},
      {EventKind::kMouseUp, 100, 60, kRightButton},
  };
  size_t matched = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (uint64_t frameNumber = 1; matched < std::size(expected); ++frameNumber) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "window_probe: only %zu of the clicks arrived\n", matched);
      return 1;
    }
    platform->BeginFrame(frameNumber);
    display.Present(frameNumber < 10 ? partial : frame);
    if (frameNumber == 20) Touch(work / "ready");  // mapped and painted by now
    while (auto event = platform->events().Poll()) {
      if (event->kind != EventKind::kMouseDown && event->kind != EventKind::kMouseUp) continue;
      const ExpectedClick& want = expected[matched];
      std::printf("window_probe: button %d %s at %d,%d\n", event->button,
                  event->kind == EventKind::kMouseDown ? "down" : "up", event->x, event->y);
      if (event->kind != want.kind || event->x != want.x || event->y != want.y ||
          event->button != want.button) {
        std::fprintf(stderr, "window_probe: expected button %d %s at %d,%d\n", want.button,
                     want.kind == EventKind::kMouseDown ? "down" : "up", want.x, want.y);
        return 1;
      }
      if (++matched == 2) Touch(work / "clicked");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return AnswerBoxes(*platform, work) ? 0 : 1;
}
