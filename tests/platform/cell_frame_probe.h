// What the probes that show cell-list frames in a real window share: the platform with its
// window, a headless display of the same size that is shown the same frames, and the frame
// loop that hands the headless frame to a screenshot comparison (cell_frame_test.sh).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "graphics/core/cell_list.h"
#include "platform/headless/display.h"
#include "platform/platform.h"

namespace nax::test {

class CellFrameProbe {
 public:
  // A frame's cells for frame number `frame` (from 1); true once the picture is final.
  using DrawFrame = std::function<bool(TARGB8888CellDraw& cells, uint64_t frame)>;

  // Opens the window (captioned `caption`) and the headless display; WORK/game is the game
  // folder. False, with a message on standard error, when there is no window.
  bool Open(const std::filesystem::path& work, const char* caption, int width, int height) {
    work_ = work;
    name_ = caption;
    std::filesystem::create_directories(work / "game");
    std::string error;
    platform_ = platform::Platform::Create(
        {.gameFolder = work / "game", .writeRoot = work / "written"}, &error);
    if (!platform_) return Report(error.c_str());
    platform_->display().SetCaption(caption);
    if (!platform_->display().Open(width, height) || !headless_.Open(width, height)) {
      return Report("no window");
    }
    cells_.SetScreenSize(width, height);
    return true;
  }
  platform::Platform& Platform() { return *platform_; }

  // Shows frames until WORK/done appears (30 s at most). After the first final frame, the
  // window's back surface must equal the headless frame, which is written to
  // WORK/expected.ppm before WORK/ready. Exit status: 0 on success.
  int Run(const DrawFrame& draw) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool captured = false;
    for (uint64_t frame = 1; !std::filesystem::exists(work_ / "done"); ++frame) {
      if (std::chrono::steady_clock::now() > deadline) {
        Report("no screenshot was taken");
        return 1;
      }
      platform_->BeginFrame(frame);
      const bool final = draw(cells_, frame);
      cells_.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
      cells_.Present(platform_->display(), false, RowParity::kEvery);
      cells_.Present(headless_, false, RowParity::kEvery);
      if (final && !captured) {
        captured = true;
        const auto shown = platform_->display().LastFrame(), expected = headless_.LastFrame();
        if (!std::equal(shown.begin(), shown.end(), expected.begin(), expected.end())) {
          Report("the window's back surface is not the headless frame");
          return 1;
        }
        WritePpm(work_ / "expected.ppm", expected);
        std::ofstream(work_ / "ready") << "\n";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

 private:
  // False, for Open.
  bool Report(const char* message) {
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), message);
    return false;
  }
  void WritePpm(const std::filesystem::path& path, std::span<const uint32_t> frame) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << cells_.ScreenWidth() << " " << cells_.ScreenHeight() << "\n255\n";
    for (uint32_t pixel : frame) out << char(pixel >> 16) << char(pixel >> 8) << char(pixel);
  }

  std::filesystem::path work_;
  std::string name_;
  std::unique_ptr<platform::Platform> platform_;
  platform::HeadlessDisplay headless_;
  TARGB8888CellDraw cells_;
};

}  // namespace nax::test
