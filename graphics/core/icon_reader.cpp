/*
 * Reads .ico files. BestEntry parses the directory and picks the largest picture, taking the
 * higher bit count among equal sizes. ReadIcon decodes that entry as PNG when it starts with the
 * PNG signature. Otherwise it reads the entry as a headerless bitmap: ReadIconColours supplies the
 * colours, and the alpha comes from the bitmap's own channel or from the 1-bit mask after the
 * colour rows.
 */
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
constexpr uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};

struct IconEntry {
  int side = 0;  // the larger of width and height; 0 in the directory means 256
  uint16_t bitCount = 0;
  std::span<const uint8_t> data;
};

std::optional<IconEntry> BestEntry(std::span<const uint8_t> file) {
  // The stream reads a copy, but entry spans are taken from `file`, so the result stays tied to
  // the caller's bytes.
  MemoryStream in(std::vector<uint8_t>(file.begin(), file.end()));
  uint16_t reserved = 1, type = 0, count = 0;
  in.ReadU16(reserved);
  in.ReadU16(type);
  in.ReadU16(count);
  if (in.Failed() || reserved != 0 || type != kIconType) return std::nullopt;
  std::optional<IconEntry> best;
  // If the directory ends early, the loop stops and keeps the entries read so far.
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t width = 0, height = 0, colours = 0, zero = 0;
    uint16_t planes = 0, bitCount = 0;
    uint32_t size = 0, offset = 0;
    in.ReadU8(width), in.ReadU8(height), in.ReadU8(colours), in.ReadU8(zero);
    in.ReadU16(planes), in.ReadU16(bitCount);
    in.ReadU32(size), in.ReadU32(offset);
    if (in.Failed()) break;
    // Written as a subtraction so offset + size cannot overflow; out-of-range entries are skipped.
    if (offset > file.size() || size > file.size() - offset) continue;
    // A zero byte in the directory means 256: a 0 × 0 entry has side 256, and 48 × 32 has side 48.
    IconEntry entry{std::max(width == 0 ? 256 : width, height == 0 ? 256 : height), bitCount,
                    file.subspan(offset, size)};
    // Strict comparisons keep the first of fully equal entries.
    if (!best || entry.side > best->side ||
        (entry.side == best->side && entry.bitCount > best->bitCount)) {
      best = entry;
    }
  }
  return best;
}

// Pixels whose mask bit is set become transparent, the others opaque; the mask rows run
// bottom-up.
bool ApplyMask(Picture& picture, std::span<const uint8_t> mask) {
  // Mask rows are padded to four bytes: width 20 needs 4 bytes per row, width 40 needs 8.
  const size_t stride = (size_t(picture.width) + 31) / 32 * 4;
  if (stride * size_t(picture.height) > mask.size()) return false;
  for (int y = 0; y < picture.height; ++y) {
    // The first picture row reads the last mask row.
    const uint8_t* bits = mask.data() + size_t(picture.height - 1 - y) * stride;
    uint32_t* row = picture.pixels.data() + size_t(y) * size_t(picture.width);
    for (int x = 0; x < picture.width; ++x) {
      // The most significant bit comes first. A set bit clears alpha and keeps the colour; a clear
      // bit makes the pixel opaque.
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

// A bitmap entry: its colour rows, then its own alpha or else its mask.
std::optional<Picture> ReadIconBitmap(std::span<const uint8_t> dib) {
  auto colours = ReadIconColours(dib);
  if (!colours) return std::nullopt;
  Picture& picture = colours->picture;
  // A 32-bit entry whose alpha bytes are all zero falls back to the mask.
  const bool ownAlpha = colours->alphaChannel && HasAlpha(picture);
  // The mask starts where the colour rows end.
  if (!ownAlpha && !ApplyMask(picture, dib.subspan(colours->rowsEnd))) return std::nullopt;
  return std::move(picture);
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
