/*
 * Writes uncompressed bottom-up bitmap files: a 14-byte file header, a 40-byte info header with no
 * palette, then the pixel rows. WriteHeaders checks the total size before writing anything.
 * WriteBitmap then copies each row's pixel words as they are. WriteBitmap15 converts each pixel to
 * a 16-bit word and pads odd-width rows.
 */
#include "graphics/core/bitmap_writer.h"

#include "data/memory_stream.h"
#include "graphics/core/pixel.h"

namespace nax {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Both headers; false when the file would not fit a 32-bit size.
bool WriteHeaders(MemoryStream& out, int width, int height, uint16_t bits, uint64_t rowBytes) {
  const uint64_t imageSize = rowBytes * uint64_t(height);
  const uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  // The check comes before the first write, so a size that is too large leaves the stream
  // untouched.
  if (fileSize > UINT32_MAX) return false;
  out.WriteU16(0x4D42);  // "BM"
  out.WriteU32(uint32_t(fileSize));
  out.WriteU16(0);
  out.WriteU16(0);
  // The pixels start right after the two headers, since no palette is written.
  out.WriteU32(kFileHeaderSize + kInfoHeaderSize);
  out.WriteU32(kInfoHeaderSize);
  out.WriteI32(width);
  out.WriteI32(height);  // positive: bottom-up rows
  out.WriteU16(1);       // planes
  out.WriteU16(bits);
  out.WriteU32(0);  // uncompressed
  out.WriteU32(uint32_t(imageSize));
  out.WriteI32(0);
  out.WriteI32(0);
  out.WriteU32(0);
  out.WriteU32(0);
  return true;
}

uint16_t ToX1R5G5B5(uint32_t pixel) {
  // The top five bits of each colour byte move to bits 10–14, 5–9 and 0–4. For example, 0xFFFF8040
  // becomes 0x7E08.
  return uint16_t((pixel >> 9 & 0x7C00) | (pixel >> 6 & 0x03E0) | (pixel >> 3 & 0x001F));
}

}  // namespace

bool WriteBitmap(MemoryStream& out, const uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  if (!WriteHeaders(out, width, height, 32, uint64_t(width) * 4)) return false;
  // Pixel words are little-endian, which is the file's B, G, R, A byte order.
  for (int y = height - 1; y >= 0; --y)
    out.Write(pixels + size_t(y) * size_t(width), size_t(width) * 4);
  return true;
}

bool WriteBitmap15(MemoryStream& out, const uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  // For example, width 3 gives 6 bytes, which rounds up to 8, so one zero word pads each row.
  const uint64_t rowBytes = (uint64_t(width) * 2 + 3) / 4 * 4;
  if (!WriteHeaders(out, width, height, 16, rowBytes)) return false;
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) out.WriteU16(ToX1R5G5B5(row[x]));
    if (width % 2 != 0) out.WriteU16(0);
  }
  return true;
}

}  // namespace nax
