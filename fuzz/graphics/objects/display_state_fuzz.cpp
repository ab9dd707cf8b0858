// Saved display objects from arbitrary bytes: the first byte picks the image, the button,
// the scroll bar or the message window, the rest is its saved state. Every picture name
// loads one small animation, so a block that loads is also played, hovered, clicked, drawn
// and saved again.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/memory_stream.h"
#include "fuzz/graphics/objects/display_world.h"
#include "graphics/core/cell_list.h"
#include "graphics/objects/animation_file.h"
#include "graphics/objects/button_lib.h"
#include "graphics/objects/message_lib.h"
#include "graphics/objects/scroll_bar.h"

namespace {

using namespace nax;

// Builds a 16x8 animation with one motion labelled "*OnMouse". Its single layer has two keys
// spanning the whole picture, the second at time 1000, so loaded objects have a picture to hover
// and click.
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

// Every data name exists and loads a fresh stream over the same animation bytes, so any picture
// name the fuzzed state holds resolves.
struct World : fuzz::DisplayWorld {
  std::vector<uint8_t> animation = SmallAnimation();

  World() {
    data.OnDataExists = [](const std::string&) { return true; };
    data.OnDataLoad = [this](const std::string&) {
      return std::make_unique<MemoryStream>(animation);
    };
  }
};

// An object whose state fails to load is dropped. A loaded one gets its own input, one update, a
// draw and a render, and is then saved into a throwaway stream.
template <typename Object, typename Play>
void Exercise(Object& object, MemoryStream& stream, Play play) {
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
  // Static, so the world's caches and message host outlive each input. The size check comes after
  // its construction.
  static World world;
  if (size == 0) return 0;
  MemoryStream stream(std::vector<uint8_t>(data + 1, data + size));
  // The first byte's value mod 4 picks the object: 0 the image, 1 the button, 2 the scroll bar,
  // anything else the message window.
  switch (data[0] % 4) {
    case 0: {
      TImageLib image(world.Services());
      Exercise(image, stream, [](TImageLib& object) { object.MouseMove(255, 4, 4); });
      break;
    }
    case 1: {
      TButtonLib button(world.Services(), world.Message());
      Exercise(button, stream, [](TButtonLib& object) {
        object.MouseMove(255, 4, 4);
        object.ButtonClick(255, 4, 4);
      });
      break;
    }
    case 2: {
      TImageScrollBar bar(world.Services());
      Exercise(bar, stream, [](TImageScrollBar& object) {
        object.MouseMove(255, 8, 4, 4);
        object.Click(255, 9, 3);
      });
      break;
    }
    default: {
      TMessageLib window(world.Services(), world.Message());
      Exercise(window, stream, [](TMessageLib& object) {
        // Adds a short text with non-ASCII bytes and a bracketed code, then advances it once.
        object.AddText("x\x82\xa0[n]");
        object.Advance(255);
      });
    }
  }
  // Reached for every non-empty input, whether or not the state loaded.
  world.Forget();
  return 0;
}
