// Animation files of one container generation (the input follows the generation's tag),
// loaded, played through every motion and drawn.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/shared_random.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/image_cache.h"
#include "graphics/objects/animation_bmp.h"
#include "sound/sound_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nax;
  // The tags are padded with NULs to 16 or 8 bytes, so their lengths are given explicitly. The
  // build-time macro NAX_FUZZ_GENERATION picks one and must be 0, 1 or 2.
  static const std::string_view kTags[] = {
      {"abmp11\0\0\0\0\0\0\0\0\0\0", 16}, {"abmp10\0\0\0\0\0\0\0\0\0\0", 16}, {"ABMP7\0\0\0", 8}};
  std::string_view tag = kTags[NAX_FUZZ_GENERATION];
  std::vector<uint8_t> bytes(tag.begin(), tag.end());
  bytes.insert(bytes.end(), data, data + size);
  // These caches are static and persist across inputs, so entries cached by one run are still
  // there for later runs.
  static TARGB8888Manager images;
  static TWaveDataManager sounds;
  SharedRandom random;
  const int32_t messageAlpha = 128;
  TAnimationBmp animation({images, sounds, random, nullptr, messageAlpha});
  MemoryStream stream(std::move(bytes));
  if (!animation.LoadAnimation(stream, "fuzz.b")) return 0;
  TARGB8888CellDraw cells;
  cells.SetScreenSize(64, 64);
  // Caps the work at eight motions and four frames each to bound run time. Each frame advances by
  // a growing step (0, 37, 74, 111), then draws, renders and hit-tests.
  for (size_t motion = 0; motion < animation.Data().motions.size() && motion < 8; ++motion) {
    animation.SelectMotion(int(motion));
    for (int frame = 0; frame < 4; ++frame) {
      animation.AdvanceTime(frame * 37);
      animation.Draw(cells, 3, 5, 1, 200);
      cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
      animation.HitTest(10, 10);
    }
  }
  return 0;
}
