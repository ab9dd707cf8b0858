// The frame pump of a game window reduced to its display work, for bench/window_idle.sh:
// an 800 x 600 window paced at 40 frames a second whose frame is still except for a
// 32 x 32 cursor that changes every frame. Runs until killed.
//   window_idle_probe GAME_FOLDER WRITE_ROOT [--software]
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "shell/frame_pacer.h"

namespace {

using namespace nax::platform;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCursorSide = 32;
constexpr int kFpsLimit = 40;

// A square at a fixed place whose colour cycles frame by frame.
void DrawCursor(std::vector<uint32_t>& frame, uint64_t frameNumber) {
  const uint32_t colour = 0xFF000000u | uint32_t(frameNumber * 0x0A0703u & 0xFFFFFFu);
  for (int y = 0; y < kCursorSide; ++y) {
    for (int x = 0; x < kCursorSide; ++x)
      frame[size_t(500 + y) * kWidth + size_t(700 + x)] = colour;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_idle_probe GAME_FOLDER WRITE_ROOT [--software]\n");
    return 2;
  }
  std::string error;
  auto platform = Platform::Create({.gameFolder = argv[1], .writeRoot = argv[2]}, &error);
  if (!platform) {
    std::fprintf(stderr, "window_idle_probe: %s\n", error.c_str());
    return 1;
  }
  Display& display = platform->display();
  display.SetCaption("nax idle probe");
  display.PreferSoftwareRenderer(argc > 3 && std::strcmp(argv[3], "--software") == 0);
  if (!display.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "window_idle_probe: no window\n");
    return 1;
  }
  std::vector<uint32_t> frame(size_t(kWidth) * kHeight, 0xFF203040u);
  nax::FramePacer pacer(platform->clock());
  for (uint64_t frameNumber = 1;;) {
    platform->BeginFrame(frameNumber);
    while (platform->events().Poll()) {
    }
    if (pacer.Pace(kFpsLimit, false) == 0) continue;
    DrawCursor(frame, frameNumber++);
    display.Present(frame);
  }
}
