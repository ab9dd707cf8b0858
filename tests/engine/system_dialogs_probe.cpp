// Shows the exit box over a real window so that system_dialogs_window_test.sh can click
// its second button, and reports whether the box returned that button's result. Its
// second use finds the buttons of a box in a screenshot.
//   system_dialogs_probe DIR                 opens the window; exit status 0 when the box gave 1
//   system_dialogs_probe --button N PPM      prints "X Y", the centre of button N (from the left)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "platform/platform.h"
#include "text/encoding.h"

namespace {

namespace fs = std::filesystem;
using nax::text::Utf8ToCp932;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr uint32_t kBackground = 0xFF808080;  // grey: nothing of it reads as a button

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// The next header field of a PPM file, past white space and "#" comment lines.
std::string HeaderField(std::istream& in) {
  in >> std::ws;
  while (in.peek() == '#') {
    std::string comment;
    std::getline(in, comment);
    in >> std::ws;
  }
  std::string field;
  in >> field;
  return field;
}

std::optional<Image> ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Image image;
  std::string magic = HeaderField(in);
  image.width = std::atoi(HeaderField(in).c_str());
  image.height = std::atoi(HeaderField(in).c_str());
  int maxValue = std::atoi(HeaderField(in).c_str());
  in.get();
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0)
    return std::nullopt;
  image.rgb.resize(size_t(image.width) * image.height * 3);
  if (!in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size())))
    return std::nullopt;
  return image;
}

// Button faces (idle, hovered or pressed) and the active title bar are clearly blue; the
// box's background, its text and the grey game frame are not.
bool IsBlue(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
  return p[2] >= 80 && p[2] >= p[0] + 50 && p[2] >= p[1] + 20;
}

struct Region {
  int left, top, right, bottom;  // inclusive
  int pixels;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

std::vector<Region> BlueRegions(const Image& image) {
  std::vector<uint8_t> seen(size_t(image.width) * image.height);
  std::vector<Region> regions;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (seen[size_t(y) * image.width + x] || !IsBlue(image, x, y)) continue;
      Region region{x, y, x, y, 0};
      std::vector<std::pair<int, int>> pending = {{x, y}};
      seen[size_t(y) * image.width + x] = 1;
      while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        ++region.pixels;
        region = {std::min(region.left, px), std::min(region.top, py), std::max(region.right, px),
                  std::max(region.bottom, py), region.pixels};
        const std::pair<int, int> next[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (auto [nx, ny] : next) {
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          uint8_t& mark = seen[size_t(ny) * image.width + nx];
          if (mark || !IsBlue(image, nx, ny)) continue;
          mark = 1;
          pending.push_back({nx, ny});
        }
      }
      regions.push_back(region);
    }
  }
  return regions;
}

// The buttons are the solid blue regions of button size in the lowest row of the box
// (the title bar is higher; a focus frame is an outline, not solid).
std::vector<Region> Buttons(const Image& image) {
  std::vector<Region> solid;
  for (const Region& region : BlueRegions(image)) {
    bool buttonSized = region.Height() >= 12 && region.Height() <= 80 && region.Width() >= 30;
    if (buttonSized && region.pixels * 10 >= region.Width() * region.Height() * 4)
      solid.push_back(region);
  }
  if (solid.empty()) return {};
  int lowest = std::max_element(solid.begin(), solid.end(), [](const Region& a, const Region& b) {
                 return a.bottom < b.bottom;
               })->bottom;
  std::erase_if(solid, [&](const Region& region) { return region.bottom < lowest - 8; });
  std::sort(solid.begin(), solid.end(),
            [](const Region& a, const Region& b) { return a.left < b.left; });
  return solid;
}

int FindButton(size_t index, const fs::path& ppm) {
  std::optional<Image> image = ReadPpm(ppm);
  if (!image) {
    std::fprintf(stderr, "system_dialogs_probe: cannot read %s\n", ppm.c_str());
    return 1;
  }
  std::vector<Region> buttons = Buttons(*image);
  if (buttons.size() <= index) {
    std::fprintf(stderr, "system_dialogs_probe: found %zu buttons in the screenshot\n",
                 buttons.size());
    return 1;
  }
  const Region& button = buttons[index];
  std::printf("%d %d\n", (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  return 0;
}

int ShowExitBox(const fs::path& work) {
  fs::create_directories(work / "game");
  std::string error;
  auto platform = nax::platform::Platform::Create(
      {.gameFolder = work / "game", .writeRoot = work / "written"}, &error);
  if (!platform) {
    std::fprintf(stderr, "system_dialogs_probe: %s\n", error.c_str());
    return 1;
  }
  nax::platform::Display& display = platform->display();
  display.SetCaption("nax system dialogs probe");
  if (!display.Open(kWidth, kHeight)) {
    std::fprintf(stderr, "system_dialogs_probe: no window\n");
    return 1;
  }
  std::vector<uint32_t> frame(size_t(kWidth) * kHeight, kBackground);
  for (uint64_t frameNumber = 1; frameNumber <= 20; ++frameNumber) {
    platform->BeginFrame(frameNumber);
    display.Present(frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  nax::MessageTable messages;
  nax::SystemDialogs boxes(platform->dialogs(), messages, Utf8ToCp932("ナックス体験版"));
  std::ofstream(work / "box-shown") << "\n";
  int result = boxes.ExitBox(
      "%%%app", Utf8ToCp932("現在のゲーム内容が失われますがよろしいですか？%%%n終了しますか？"),
      Utf8ToCp932("ゲームの終了"), Utf8ToCp932("キャンセル"), Utf8ToCp932("タイトルに戻る"));
  std::printf("system_dialogs_probe: the exit box gave %d\n", result);
  return result == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return ShowExitBox(argv[1]);
  if (argc == 4 && std::string_view(argv[1]) == "--button")
    return FindButton(std::stoul(argv[2]), argv[3]);
  std::fprintf(stderr, "usage: system_dialogs_probe DIR | --button N PPM\n");
  return 2;
}
