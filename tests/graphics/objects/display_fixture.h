// Display objects over a real data lookup whose files the test puts in memory, with ".b"
// files from the engine's own writer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "graphics/core/cell_list.h"
#include "graphics/objects/image_lib.h"
#include "platform/files.h"
#include "tests/graphics/objects/animation_fixture.h"
#include "tests/platform/temp_folder.h"

namespace nax::test {

// A fill of `colour` over (0, 0)-(w, h), hit area (0, 0)-(w, h): one motion named `label`.
inline TABMPMotion10 FilledMotion(std::string label, int w, int h, uint32_t colour) {
  TABMPKey fill = Key(0, 1), hit = Key(0, 6);
  fill.right = hit.right = int16_t(w);
  fill.bottom = hit.bottom = int16_t(h);
  fill.mul = colour & 0xFFFFFF;
  TABMPMotion10 motion;
  motion.label = std::move(label);
  motion.layers.assign({Layer({fill, Key(100000, 1)}), Layer({hit, Key(100000, 6)})});
  return motion;
}

// One motion per label, each in its own colour, on a w x h canvas.
inline std::vector<uint8_t> LabelledAnimation(const std::vector<std::string>& labels, int w = 40,
                                              int h = 20) {
  AnimationFile file;
  file.data.width = w;
  file.data.height = h;
  file.data.motions.clear();
  for (size_t i = 0; i < labels.size(); ++i) {
    file.data.motions.push_back(FilledMotion(labels[i], w, h, 0x101010u * uint32_t(i + 1)));
  }
  return *WriteAnimationFile(file);
}

inline std::vector<uint8_t> PictureBytes(int w, int h, uint32_t colour) {
  TARGB8888 picture;
  picture.SetSize(w, h);
  picture.FillRect({0, 0, w, h}, colour);
  MemoryStream stream;
  picture.SaveBmpToStream(stream);
  return stream.TakeBytes();
}

struct DisplayFixture : AnimationFixture {
  platform::testing::TempFolder temp;
  std::unique_ptr<platform::FileSystem> fileSystem =
      platform::FileSystem::Open(temp.path(), temp.path() / "write", nullptr);
  DataLookup data{*fileSystem, (temp.path() / "mounts").native()};
  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> opened;
  RuntimeRandom runtimeRandom{1};
  bool deferred = false;

  DisplayFixture() {
    data.OnDataExists = [this](const std::string& name) { return files.contains(name); };
    data.OnDataLoad = [this](const std::string& name) -> std::unique_ptr<MemoryStream> {
      opened.push_back(name);
      auto found = files.find(name);
      if (found == files.end()) return nullptr;
      return std::make_unique<MemoryStream>(found->second);
    };
  }
  ImageServices Image() { return {Services(), data, runtimeRandom}; }

  // The colour at (x, y) after drawing `draw` through a cell list over black.
  template <typename DrawFn>
  uint32_t Pixel(int x, int y, DrawFn draw, int w = 100, int h = 60) {
    TARGB8888CellDraw cells;
    cells.SetScreenSize(w, h);
    draw(cells);
    cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    return cells.Screen().Pixel(x, y) | 0xFF000000;
  }
};

}  // namespace nax::test
