// Outside ".of" glyph sets, and drawing whatever loads at cell sizes the input picks: the
// first three bytes are the cell width and height (1..64) and the writing direction, the
// rest is the file.
#include <cstddef>
#include <cstdint>

#include "data/memory_stream.h"
#include "graphics/core/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
  const bool vertical = data[2] & 1;
  nax::MemoryStream stream(std::vector<uint8_t>(data + 3, data + size));
  std::unique_ptr<nax::GlyphSet> set = nax::ReadGlyphSet(stream);
  if (!set) return 0;
  nax::TBitmapFont font(vertical ? nullptr : std::move(set), vertical ? std::move(set) : nullptr);
  nax::TARGB8888 target;
  target.SetSize(48, 40);
  for (uint32_t code : {0x41u, 0xB1u, 0x889Fu, 0xE040u, 0x20u, 0x8140u}) {
    font.DrawChar(target, -width / 2, 20, vertical, 0xFFFFFFFF, width, height, code);
    font.DrawChar(target, 30, -height / 3, vertical, 0x80FF8040, width, height, code);
  }
  return 0;
}
