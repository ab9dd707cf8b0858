#include "graphics/core/jpeg_limits.h"

#include <cstdint>

#include "graphics/core/picture.h"

namespace nax {
namespace {

// A progressive decode keeps every 8x8 block's 64 two-byte coefficients of up to four
// full-size components; line buffers and tables are small beside that.
constexpr long kWorkingMemoryLimit = long(kMaxImagePixels) * 2 * 4 + (long(1) << 24);

int64_t BlocksOfFirstComponent(const jpeg_decompress_struct& codec) {
  const jpeg_component_info& first = codec.comp_info[0];
  const int64_t width =
      (int64_t(codec.image_width) * first.h_samp_factor + codec.max_h_samp_factor - 1) /
      codec.max_h_samp_factor;
  const int64_t height =
      (int64_t(codec.image_height) * first.v_samp_factor + codec.max_v_samp_factor - 1) /
      codec.max_v_samp_factor;
  return ((width + 7) / 8) * ((height + 7) / 8);
}

}  // namespace

bool AcceptJpegHeader(jpeg_decompress_struct& codec, size_t fileSize) {
  if (!PictureSizeAllowed(codec.image_width, codec.image_height)) return false;
  // Huffman coding spends at least one bit on every block's DC value; arithmetic coding
  // has no such floor and is left to the memory cap.
  if (!codec.arith_code && BlocksOfFirstComponent(codec) > int64_t(fileSize) * 8) {
    return false;
  }
  codec.mem->max_memory_to_use = kWorkingMemoryLimit;
  return true;
}

}  // namespace nax
