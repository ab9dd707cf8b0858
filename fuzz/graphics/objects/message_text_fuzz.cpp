// Arbitrary message texts, codes included, typed into a window: the first byte picks the
// area, vertical writing, the indent and auto scroll; the rest is added and typed at once,
// then typed again step by step after a new page, scrolled and drawn.
#include <cstdint>
#include <string>

#include "fuzz/graphics/objects/display_world.h"
#include "graphics/core/cell_list.h"
#include "graphics/objects/message_lib.h"

namespace {

using namespace nax;

struct World : fuzz::DisplayWorld {
  TARGB8888CellDraw cells;
  World() { cells.SetScreenSize(64, 64); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  const uint8_t setup = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  TMessageLib window(world.Services(), world.Message());
  const int width = (setup & 3) == 0 ? 0 : 24 << (setup & 3);
  window.SetArea(0, 0, width, 64);
  window.SetVertical((setup & 4) != 0);
  window.SetIndent((setup & 8) != 0 ? 16 : 0);
  window.SetAutoScroll((setup & 16) != 0);
  window.Show();
  window.AddText(text);
  window.Flush();
  window.NewPage();
  window.AddText(text);
  for (int frame = 0; frame < 64 && window.State() != TMessageLib::kIdle; ++frame) {
    window.Update(255, 200);
    window.Advance(255);
  }
  window.Draw(world.cells, 255, 0, 0);
  world.cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
  window.HasVisibleText();
  window.SendToLog();
  world.Forget();
  return 0;
}
