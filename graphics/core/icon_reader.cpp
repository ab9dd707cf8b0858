#include "graphics/core/icon_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/bitmap_reader.h"
#include "graphics/core/png_reader.h"

namespace nax {
namespace {

constexpr uint16_t kIconType = 1;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};

struct IconEntry {
  int side = 0;  // the larger of width and height; 0 in the directory means 256
  uint16_t bitCount = 0;
  std::span<const uint8_t> data;
};

std::optional<IconEntry> BestEntry(std::span<const uint8_t> file) {
  MemoryStream in(std::vector<uint8_t>(file.begin(), file.end()));
  uint16_t reserved = 1, type = 0, count = 0;
  in.ReadU16(reserved);
  in.ReadU16(type);
  in.ReadU16(count);
  if (in.Failed() || reserved != 0 || type != kIconType) return std::nullopt;
  std::optional<IconEntry> best;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t width = 0, height = 0, colours = 0, zero = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t size = 0, offset = 0;
    in.ReadU8(width), in.ReadU8(height), in.ReadU8(colours), in.ReadU8(zero);
    in.ReadU16(planes), in.ReadU16(bitCount);
    in.ReadU32(size), in.ReadU32(offset);
    if (in.Failed()) break;
    if (offset > file.size() || size > file.size() - offset) continue;
    IconEntry entry{std::max(width == 0 ? 256 : width, height == 0 ? 256 : height), bitCount,
                    file.subspan(offset, size)};
    if (!best || entry.side > best->side ||
        (entry.side == best->side && entry.bitCount > best->bitCount)) {
      best = entry;
    }
  }
  return best;
}

// What the ICO reader needs of a bitmap entry's info header.
struct DibLayout {
  int32_t doubledHeight = 0;  // colour rows and mask rows
  uint16_t bitCount = 0;
  uint32_t rowsOffset = 0;  // from the header's start to the colour rows
};

std::optional<DibLayout> ReadDibLayout(std::span<const uint8_t> dib) {
  MemoryStream in(
      std::vector<uint8_t>(dib.begin(), dib.begin() + std::min<size_t>(dib.size(), kInfoHeaderSize)));
  DibLayout layout;
  int32_t width = 0;
  uint16_t planes = 0;
  uint32_t headerSize = 0, compression = 0, imageSize = 0, coloursUsed = 0;
  int32_t resolutionX = 0, resolutionY = 0;
  in.ReadU32(headerSize), in.ReadI32(width), in.ReadI32(layout.doubledHeight);
  in.ReadU16(planes), in.ReadU16(layout.bitCount), in.ReadU32(compression);
  in.ReadU32(imageSize), in.ReadI32(resolutionX), in.ReadI32(resolutionY), in.ReadU32(coloursUsed);
  const bool uncompressed = compression == kUncompressed || compression == kBitFields;
  if (in.Failed() || headerSize < kInfoHeaderSize || layout.doubledHeight <= 0 ||
      layout.doubledHeight % 2 != 0 || !uncompressed) {
    return std::nullopt;
  }
  uint64_t offset = headerSize;
  if (headerSize == kInfoHeaderSize && compression == kBitFields) offset += 12;
  if (layout.bitCount <= 8) {
    offset += 4 * uint64_t(coloursUsed == 0 ? 1u << layout.bitCount : coloursUsed);
  }
  if (offset > dib.size()) return std::nullopt;
  layout.rowsOffset = uint32_t(offset);
  return layout;
}

// Pixels whose mask bit is set become transparent, the others opaque; the mask rows run
// bottom-up.
bool ApplyMask(Picture& picture, std::span<const uint8_t> mask) {
  const size_t stride = (size_t(picture.width) + 31) / 32 * 4;
  if (stride * size_t(picture.height) > mask.size()) return false;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* bits = mask.data() + size_t(picture.height - 1 - y) * stride;
    uint32_t* row = picture.pixels.data() + size_t(y) * size_t(picture.width);
    for (int x = 0; x < picture.width; ++x) {
      row[x] = (bits[x >> 3] >> (7 - (x & 7)) & 1) ? row[x] & 0x00FFFFFF : row[x] | 0xFF000000;
    }
  }
  return true;
}

bool HasAlpha(const Picture& picture) {
  for (uint32_t pixel : picture.pixels) {
    if (pixel >> 24 != 0) return true;
  }
  return false;
}

// A bitmap entry is read as a bitmap file of half the entry's height, then masked.
std::optional<Picture> ReadIconBitmap(std::span<const uint8_t> dib) {
  const auto layout = ReadDibLayout(dib);
  if (!layout) return std::nullopt;
  constexpr uint32_t kFileHeaderSize = 14;
  MemoryStream file;
  file.WriteU16(0x4D42);  // "BM"
  file.WriteU32(uint32_t(kFileHeaderSize + dib.size()));
  file.WriteU32(0);
  file.WriteU32(kFileHeaderSize + layout->rowsOffset);
  file.Write(dib.first(8));
  file.WriteI32(layout->doubledHeight / 2);
  file.Write(dib.subspan(12));
  auto picture = ReadBitmap(file.Bytes());
  if (!picture) return std::nullopt;
  if (layout->bitCount == 32 && HasAlpha(*picture)) return picture;
  const uint64_t colourBytes = (uint64_t(picture->width) * layout->bitCount + 31) / 32 * 4 *
                               uint64_t(picture->height);
  if (layout->rowsOffset + colourBytes > dib.size()) return std::nullopt;
  if (!ApplyMask(*picture, dib.subspan(layout->rowsOffset + colourBytes))) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<Picture> ReadIcon(std::span<const uint8_t> file) {
  const auto entry = BestEntry(file);
  if (!entry) return std::nullopt;
  if (entry->data.size() >= 4 && std::memcmp(entry->data.data(), kPngSignature, 4) == 0) {
    return DecodePng(entry->data);
  }
  return ReadIconBitmap(entry->data);
}

}  // namespace nax
