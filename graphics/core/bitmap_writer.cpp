#include "graphics/core/bitmap_writer.h"

#include "data/memory_stream.h"
#include "graphics/core/pixel.h"

namespace nax {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

}  // namespace

bool WriteBitmap(MemoryStream& out, const uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  const uint64_t imageSize = uint64_t(width) * uint64_t(height) * 4;
  const uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  if (fileSize > UINT32_MAX) return false;
  out.WriteU16(0x4D42);  // "BM"
  out.WriteU32(uint32_t(fileSize));
  out.WriteU16(0);
  out.WriteU16(0);
  out.WriteU32(kFileHeaderSize + kInfoHeaderSize);
  out.WriteU32(kInfoHeaderSize);
  out.WriteI32(width);
  out.WriteI32(height);  // positive: bottom-up rows
  out.WriteU16(1);       // planes
  out.WriteU16(32);      // bits per pixel
  out.WriteU32(0);       // uncompressed
  out.WriteU32(uint32_t(imageSize));
  out.WriteI32(0);
  out.WriteI32(0);
  out.WriteU32(0);
  out.WriteU32(0);
  // Pixel words are little-endian, which is the file's B, G, R, A byte order.
  for (int y = height - 1; y >= 0; --y)
    out.Write(pixels + size_t(y) * size_t(width), size_t(width) * 4);
  return true;
}

}  // namespace nax
