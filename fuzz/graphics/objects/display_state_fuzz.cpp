// Saved display objects from arbitrary bytes: the first byte picks the image, the button or
// the scroll bar, the rest is its saved state. Every picture name loads one small animation,
// so a block that loads is also played, hovered, clicked, drawn and saved again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "data/shared_random.h"
#include "graphics/core/cell_list.h"
#include "graphics/objects/animation_file.h"
#include "graphics/objects/button_lib.h"
#include "graphics/objects/scroll_bar.h"
#include "platform/files.h"

namespace {

using namespace nax;

std::vector<uint8_t> SmallAnimation() {
  AnimationFile file;
  file.data.width = 16;
  file.data.height = 8;
  TABMPKey hit;
  hit.kind = 6;
  hit.right = 16;
  hit.bottom = 8;
  TABMPKey end = hit;
  end.time = 1000;
  file.data.motions[0].label = "*OnMouse";
  file.data.motions[0].layers.assign(1, TABMPLayer10{});
  file.data.motions[0].layers[0].keys.assign({hit, end});
  return *WriteAnimationFile(file);
}

struct World {
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  RuntimeRandom runtimeRandom{7};
  int32_t messageAlpha = 255;
  std::unique_ptr<platform::FileSystem> files = platform::FileSystem::Open(
      std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path(), nullptr);
  DataLookup data{*files};
  std::vector<uint8_t> animation = SmallAnimation();

  World() {
    data.OnDataExists = [](const std::string&) { return true; };
    data.OnDataLoad = [this](const std::string&) {
      return std::make_unique<MemoryStream>(animation);
    };
  }
  ImageServices Services() {
    return {{images, sounds, random, nullptr, messageAlpha}, data, runtimeRandom};
  }
};

template <typename Object, typename Play>
void Exercise(World& world, MemoryStream& stream, Play play) {
  Object object(world.Services());
  if (!object.LoadState(stream)) return;
  TARGB8888CellDraw cells;
  cells.SetScreenSize(32, 32);
  play(object);
  object.Update(255, 40);
  object.Draw(cells, 255, 1, 2);
  cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
  MemoryStream again;
  object.SaveState(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  MemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
  switch (data[0] % 3) {
    case 0:
      Exercise<TImageLib>(world, stream, [](TImageLib& image) { image.MouseMove(255, 4, 4); });
      break;
    case 1:
      Exercise<TButtonLib>(world, stream, [](TButtonLib& button) {
        button.MouseMove(255, 4, 4);
        button.ButtonClick(255, 4, 4);
      });
      break;
    default:
      Exercise<TImageScrollBar>(world, stream, [](TImageScrollBar& bar) {
        bar.MouseMove(255, 8, 4, 4);
        bar.Click(255, 9, 3);
      });
  }
  return 0;
}
