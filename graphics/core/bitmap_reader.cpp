/*
 * Decodes Windows bitmap files, and the bitmap part of icon entries, into a Picture. The header
 * readers fill one BitmapHeader from a stream over the file's first bytes: sizes, compression,
 * bit-field masks and a 256-entry palette. SupportedFormat then checks the depth and compression
 * pair. DecodePicture reads rows from the whole file at the pixel offset, using the uncompressed
 * or the run-length decoder. RowTarget maps each file row, bottom-up or top-down, onto the
 * picture's top-down rows.
 */
#include "graphics/core/bitmap_reader.h"

#include <algorithm>
#include <array>
#include <bit>

#include "data/memory_stream.h"

namespace nax {
namespace {

// Header lengths in bytes: the file header, then the core and info headers that a header's leading
// size field tells apart.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

enum Compression : uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// Everything decoding needs from the headers; the fields read only to move the stream forward are
// not kept.
struct BitmapHeader {
  uint32_t pixelOffset = 0;
  uint32_t headerSize = 0;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows top-down
  uint16_t bitCount = 0;
  uint32_t compression = kRgb;
  uint32_t coloursUsed = 0;
  uint32_t masks[3] = {};             // red, green, blue
  std::array<uint32_t, 256> palette;  // entries the file leaves out are opaque black

  BitmapHeader() { palette.fill(0xFF000000); }
};

// A core header holds unsigned 16-bit sizes, so its height is never negative and its rows are
// always bottom-up.
bool ReadCoreHeader(MemoryStream& in, BitmapHeader& header) {
  uint16_t width = 0, height = 0, planes = 0;
  in.ReadU16(width);
  in.ReadU16(height);
  in.ReadU16(planes);
  in.ReadU16(header.bitCount);
  header.width = width;
  header.height = height;
  return !in.Failed();
}

bool ReadInfoHeader(MemoryStream& in, BitmapHeader& header) {
  uint16_t planes = 0;
  uint32_t imageSize = 0, coloursImportant = 0;
  int32_t resolutionX = 0, resolutionY = 0;
  in.ReadI32(header.width);
  in.ReadI32(header.height);
  in.ReadU16(planes);
  in.ReadU16(header.bitCount);
  in.ReadU32(header.compression);
  in.ReadU32(imageSize);
  in.ReadI32(resolutionX);
  in.ReadI32(resolutionY);
  in.ReadU32(header.coloursUsed);
  in.ReadU32(coloursImportant);
  // Bit-field masks sit in the longer headers, or after a plain info header.
  const bool fieldMasks = header.compression == kBitFields || header.compression == kAlphaBitFields;
  // With a 40-byte header and bit-field compression, these reads run past the header;
  // ReadDibHeaders seeks back and skips over the masks itself.
  if (header.headerSize > kInfoHeaderSize || fieldMasks) {
    for (uint32_t& mask : header.masks) in.ReadU32(mask);
  }
  return !in.Failed();
}

bool ReadPalette(MemoryStream& in, BitmapHeader& header, uint32_t entrySize) {
  if (header.bitCount > 8) return true;
  // A count of 0 means the full table for the depth: 8 bits gives 256 entries, 4 bits gives 16.
  const uint32_t entries = header.coloursUsed == 0 ? 1u << header.bitCount : header.coloursUsed;
  if (entries > 256) return false;
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t bgr[4] = {};
    // Core palettes store 3 bytes (B, G, R) per entry and info palettes store 4; the fourth byte
    // is read but ignored.
    if (!in.Read(bgr, entrySize)) return false;
    header.palette[i] = MakeARGB(255, bgr[2], bgr[1], bgr[0]);
  }
  return true;
}

// The header that starts at `start` (after the file header, or at 0 where there is none),
// its bit-field masks and its palette; the stream is left after the palette.
bool ReadDibHeaders(MemoryStream& in, int64_t start, BitmapHeader& header) {
  // The header reports its own length, so 12 selects the core layout; 40 or more selects the info
  // layout with any later fields left unread.
  if (!in.Seek(start) || !in.ReadU32(header.headerSize)) return false;
  const bool core = header.headerSize == kCoreHeaderSize;
  if (!core && header.headerSize < kInfoHeaderSize) return false;
  if (!(core ? ReadCoreHeader(in, header) : ReadInfoHeader(in, header))) return false;
  // Seeks to the end of the declared header, wherever the field reads stopped, so longer header
  // versions leave the stream at the masks or the palette.
  if (!in.Seek(start + int64_t(header.headerSize))) return false;
  if (!core && header.headerSize == kInfoHeaderSize &&
      (header.compression == kBitFields || header.compression == kAlphaBitFields)) {
    // Moves past the masks that follow a plain info header: three for bit fields, and four when
    // there is an alpha mask as well.
    in.Skip(header.compression == kAlphaBitFields ? 16 : 12);
  }
  return ReadPalette(in, header, core ? 3 : 4);
}

std::optional<BitmapHeader> ReadHeaders(MemoryStream& in) {
  BitmapHeader header;
  uint16_t magic = 0, reserved1 = 0, reserved2 = 0;
  uint32_t fileSize = 0;
  in.ReadU16(magic);
  in.ReadU32(fileSize);
  in.ReadU16(reserved1);
  in.ReadU16(reserved2);
  in.ReadU32(header.pixelOffset);
  // The size and reserved fields are not checked; rows are found only through pixelOffset.
  if (in.Failed() || magic != 0x4D42) return std::nullopt;
  if (!ReadDibHeaders(in, kFileHeaderSize, header)) return std::nullopt;
  return header;
}

// Each row is padded to a multiple of 4 bytes. For example, 3 pixels at 24 bits is 72 bits, which
// rounds up to 12 bytes; 5 pixels at 1 bit need 4 bytes.
uint64_t RowStride(int width, int bitCount) { return (uint64_t(width) * bitCount + 31) / 32 * 4; }

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t maximum = 0;

  // For example, mask 0x03E0 gives shift 5 and maximum 31, so a field value of 31 becomes 255 and
  // 16 becomes 131. A zero mask makes the channel always 0.
  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    maximum = mask >> shift;
  }
  uint32_t Extract(uint32_t pixel) const {
    if (maximum == 0) return 0;
    // The product is computed in 64 bits because a full 32-bit field times 255 would overflow 32
    // bits.
    return uint32_t(uint64_t((pixel & mask) >> shift) * 255 / maximum);
  }
};

// Where decoded rows go: file row r (bottom-up unless the height was negative).
struct RowTarget {
  Picture& picture;
  bool topDown;
  uint32_t* Row(int fileRow) const {
    // For example, with height 4 and rows stored bottom-up, file row 0 is picture row 3.
    const int y = topDown ? fileRow : picture.height - 1 - fileRow;
    return picture.pixels.data() + size_t(y) * size_t(picture.width);
  }
};

bool DecodeUncompressed(std::span<const uint8_t> data, const BitmapHeader& header,
                        const RowTarget& target) {
  const int width = target.picture.width, height = target.picture.height;
  const uint64_t stride = RowStride(width, header.bitCount);
  // Every row must fit in the bytes after the pixel offset before any pixel is read; otherwise the
  // whole decode fails.
  if (stride * uint64_t(height) > data.size()) return false;
  const bool fields = header.compression == kBitFields || header.compression == kAlphaBitFields;
  // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8, which extract to the
  // same byte values.
  const uint32_t defaultMasks[2][3] = {{0x7C00, 0x03E0, 0x001F}, {0xFF0000, 0xFF00, 0xFF}};
  const uint32_t* masks = fields ? header.masks : defaultMasks[header.bitCount == 16 ? 0 : 1];
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  for (int r = 0; r < height; ++r) {
    const uint8_t* in = data.data() + stride * uint64_t(r);
    uint32_t* out = target.Row(r);
    for (int x = 0; x < width; ++x) {
      switch (header.bitCount) {
        case 1:
        case 4:
        case 8: {
          const int bits = header.bitCount, perByte = 8 / bits;
          // The leftmost pixel sits in the high bits of each byte. At 4 bits, x = 0 shifts by 4
          // and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
          const int shift = 8 - bits * (x % perByte + 1);
          out[x] = header.palette[(in[x / perByte] >> shift) & ((1 << bits) - 1)];
          break;
        }
        case 16: {
          const uint32_t p = in[2 * x] | uint32_t(in[2 * x + 1]) << 8;
          out[x] = MakeARGB(255, red.Extract(p), green.Extract(p), blue.Extract(p));
          break;
        }
        case 24:
          out[x] = MakeARGB(255, in[3 * x + 2], in[3 * x + 1], in[3 * x]);
          break;
        case 32: {
          const uint8_t* b = in + 4 * x;
          const uint32_t p =
              b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
          // Alpha always comes from the fourth byte, whether or not bit-field masks are given.
          out[x] = MakeARGB(b[3], red.Extract(p), green.Extract(p), blue.Extract(p));
          break;
        }
      }
    }
  }
  return true;
}

// Run-length data (4 or 8 bits per index), bottom-up. Pixels the runs never reach keep
// palette entry 0. Data that ends before the end-of-bitmap code fails.
bool DecodeRunLength(std::span<const uint8_t> data, const BitmapHeader& header,
                     const RowTarget& target) {
  const int width = target.picture.width, height = target.picture.height;
  const bool nibbles = header.compression == kRle4;
  // Runs may skip pixels through deltas or early line ends, so every pixel starts as palette entry
  // 0.
  for (int r = 0; r < height; ++r) std::fill_n(target.Row(r), width, header.palette[0]);
  size_t pos = 0;
  int x = 0, r = 0;
  auto put = [&](uint8_t index) {
    // Pixels past the right edge or the last row are dropped, but x still advances.
    if (x < width && r < height) target.Row(r)[x] = header.palette[index];
    ++x;
  };
  auto putByte = [&](uint8_t byte, int count) {  // `count` pixels from one data byte
    // In 4-bit data one byte holds two indices, high nibble first, and they alternate over the
    // run.
    for (int i = 0; i < count; ++i) put(nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
  };
  while (pos + 2 <= data.size()) {
    const uint8_t count = data[pos], value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      putByte(value, count);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++r;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // move right and up
      if (pos + 2 > data.size()) return false;
      x += data[pos];
      r += data[pos + 1];
      pos += 2;
    } else {  // `value` literal indices, padded to a 16-bit boundary
      // A 4-bit literal of 5 indices takes 3 bytes, and the position then moves 4 to stay on an
      // even byte.
      const size_t bytes = nibbles ? (value + 1) / 2 : value;
      if (pos + bytes > data.size()) return false;
      for (int i = 0; i < value; ++i) {
        const uint8_t byte = data[pos + (nibbles ? i / 2 : i)];
        put(nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
      }
      pos += (bytes + 1) & ~size_t(1);
    }
    // Reaching past the last row ends the decode successfully, even without an end-of-bitmap code.
    if (r >= height) return true;
  }
  return false;
}

bool SupportedFormat(const BitmapHeader& header) {
  switch (header.compression) {
    case kRgb:
      return header.bitCount == 1 || header.bitCount == 4 || header.bitCount == 8 ||
             header.bitCount == 16 || header.bitCount == 24 || header.bitCount == 32;
    case kRle8:
      // Run-length data is accepted only with a positive height, that is, bottom-up rows.
      return header.bitCount == 8 && header.height > 0;
    case kRle4:
      return header.bitCount == 4 && header.height > 0;
    case kBitFields:
    case kAlphaBitFields:
      // Only the red, green and blue masks are read, so 16-bit alpha bit fields still decode as
      // opaque.
      return header.bitCount == 16 || header.bitCount == 32;
    default:
      return false;
  }
}

// The picture of a header whose format is supported, from the rows at its pixel offset.
std::optional<Picture> DecodePicture(std::span<const uint8_t> file, const BitmapHeader& header) {
  // The height is negated in 64 bits so that the most negative 32-bit height does not overflow.
  const int64_t height = header.height < 0 ? -int64_t(header.height) : header.height;
  if (!PictureSizeAllowed(header.width, height) || header.pixelOffset > file.size()) {
    return std::nullopt;
  }
  Picture picture;
  picture.width = header.width;
  picture.height = int(height);
  picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);
  const RowTarget target{picture, header.height < 0};
  // Row data runs from the pixel offset to the end of the whole file, not just the header prefix.
  const auto data = file.subspan(header.pixelOffset);
  const bool decoded = header.compression == kRle8 || header.compression == kRle4
                           ? DecodeRunLength(data, header, target)
                           : DecodeUncompressed(data, header, target);
  if (!decoded) return std::nullopt;
  return picture;
}

// The headers and the palette lie within the first bytes of a file.
MemoryStream HeadersOf(std::span<const uint8_t> file) {
  // Headers and palette are read from a copy of at most the first 4096 bytes; a header or palette
  // that runs past it makes the stream reads fail.
  constexpr size_t kHeadersLimit = 4096;
  return MemoryStream(
      std::vector<uint8_t>(file.begin(), file.begin() + std::min(file.size(), kHeadersLimit)));
}

}  // namespace

std::optional<Picture> ReadBitmap(std::span<const uint8_t> file) {
  MemoryStream in = HeadersOf(file);
  auto header = ReadHeaders(in);
  if (!header || !SupportedFormat(*header)) return std::nullopt;
  // Pixels are decoded from the full file, because the stream covered only its opening bytes.
  return DecodePicture(file, *header);
}

// The icon entry has no file header, so its headers start at byte 0 and the rows follow the
// palette directly.
std::optional<IconColours> ReadIconColours(std::span<const uint8_t> dib) {
  MemoryStream in = HeadersOf(dib);
  BitmapHeader header;
  if (!ReadDibHeaders(in, 0, header) || !SupportedFormat(header)) return std::nullopt;
  const bool uncompressed = header.compression == kRgb || header.compression == kBitFields;
  // The height counts the colour rows plus as many mask rows, so it must be even. For example, 64
  // gives 32 colour rows.
  if (header.headerSize < kInfoHeaderSize || !uncompressed || header.height <= 0 ||
      header.height % 2 != 0) {
    return std::nullopt;
  }
  header.height /= 2;
  // The prefix starts at the dib's first byte, so the stream position after the palette and any
  // masks is also the rows' offset in the dib.
  header.pixelOffset = uint32_t(in.Position());
  auto picture = DecodePicture(dib, header);
  if (!picture) return std::nullopt;
  // For example, 32 × 32 at 32 bits is 128 bytes a row over 32 rows, so the mask rows begin 4096
  // bytes past the offset.
  const size_t rowsEnd =
      header.pixelOffset + size_t(RowStride(header.width, header.bitCount)) * size_t(header.height);
  return IconColours{std::move(*picture), header.bitCount == 32, rowsEnd};
}

}  // namespace nax
