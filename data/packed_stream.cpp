/*
 * Frames byte-pair blocks behind a header stating the unpacked size. Reading accepts a stream that
 * starts with the magic word, followed by a flags word and the size. When the first word is not
 * the magic, it is read as the size itself, with 32-bit block lengths. Writing always produces the
 * magic form with 16-bit block lengths.
 */
#include "data/packed_stream.h"

#include "data/byte_pair.h"

namespace nax {
namespace {

uint32_t ReadWord(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

struct StreamLayout {
  uint32_t unpackedSize = 0;
  BlockLength blockLength = BlockLength::k32Bit;
  size_t blocksOffset = 0;
};

std::optional<StreamLayout> ReadLayout(std::span<const uint8_t> packed) {
  // Fewer than four bytes cannot hold even the size word.
  if (packed.size() < 4) return std::nullopt;
  StreamLayout layout;
  if (ReadWord(packed, 0) != kPackedStreamMagic) {
    layout.unpackedSize = ReadWord(packed, 0);
    layout.blocksOffset = 4;
    return layout;
  }
  if (packed.size() < kPackedStreamHeaderSize) return std::nullopt;
  if (ReadWord(packed, 4) & kPackedStreamShortBlocks) layout.blockLength = BlockLength::k16Bit;
  layout.unpackedSize = ReadWord(packed, 8);
  layout.blocksOffset = kPackedStreamHeaderSize;
  return layout;
}

}  // namespace

std::optional<std::vector<uint8_t>> UnpackStream(std::span<const uint8_t> packed) {
  std::optional<StreamLayout> layout = ReadLayout(packed);
  // The stated size is checked before expanding, so no buffer is made for a size past the limit.
  if (!layout || layout->unpackedSize > kMaxPackedStreamSize) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = ExpandBytePairs(
      packed.subspan(layout->blocksOffset), layout->unpackedSize, layout->blockLength);
  // Fewer bytes than stated means lost blocks: refusing beats handing out a padded guess.
  if (!data || data->size() != layout->unpackedSize) return std::nullopt;
  return data;
}

std::optional<std::vector<uint8_t>> PackStream(std::span<const uint8_t> data) {
  // The same limit as UnpackStream's size check, so a stream packed here passes that check.
  if (data.size() > kMaxPackedStreamSize) return std::nullopt;
  std::vector<uint8_t> packed;
  AppendWord(packed, kPackedStreamMagic);
  AppendWord(packed, kPackedStreamShortBlocks);
  AppendWord(packed, uint32_t(data.size()));
  std::vector<uint8_t> blocks = PackBytePairs(data, BlockLength::k16Bit);
  packed.insert(packed.end(), blocks.begin(), blocks.end());
  return packed;
}

}  // namespace nax
