/*
 * Builds and checks the save container. WrapContainer pads the content to whole 8-byte blocks and
 * puts a magic word, a checksum and the length in front; UnwrapContainer checks all three before
 * it returns the content. Both rely on ContainerChecksum, which sums four 16-bit little-endian
 * lanes per block, each XORed with a step that grows by 775 with every block.
 */
#include "services/save_container.h"

#include <algorithm>
#include <array>

#include "data/memory_stream.h"

namespace nax {
namespace {

constexpr uint16_t kLaneStep = 775;

uint16_t Lane(std::span<const uint8_t> block, int lane) {
  // Lane n is bytes 2n and 2n+1 read little-endian, so lane 3 of a block is its bytes 6 and 7.
  return uint16_t(block[2 * lane] | block[2 * lane + 1] << 8);
}

}  // namespace

std::array<uint8_t, kContentMagicField> ContentMagic(std::string_view text) {
  std::array<uint8_t, kContentMagicField> magic{};
  std::copy_n(text.begin(), std::min(text.size(), magic.size()), magic.begin());
  return magic;
}

uint32_t ContainerChecksum(std::span<const uint8_t> content) {
  std::array<uint16_t, 4> sum{}, step{};
  // The test is written as size minus position so that it stops before a partial block without
  // wrapping; a tail of 1 to 7 bytes is never summed.
  for (size_t at = 0; content.size() - at >= 8; at += 8) {
    for (int lane = 0; lane < 4; ++lane) {
      // Steps wrap modulo 65536: the first block XORs every lane with 775, the second with 1550.
      step[lane] = uint16_t(step[lane] + kLaneStep);
      sum[lane] = uint16_t(sum[lane] + (Lane(content.subspan(at, 8), lane) ^ step[lane]));
    }
  }
  return (uint32_t(sum[0]) | uint32_t(sum[1]) << 16) ^ (uint32_t(sum[2]) | uint32_t(sum[3]) << 16);
}

std::vector<uint8_t> WrapContainer(std::span<const uint8_t> content) {
  std::vector<uint8_t> padded(content.begin(), content.end());
  // Rounds up to a multiple of 8: 13 bytes become 16, while 16 and 0 stay as they are.
  padded.resize((padded.size() + 7) / 8 * 8);
  MemoryStream out;
  out.WriteU32(kContainerMagic);
  out.WriteU32(ContainerChecksum(padded));
  out.WriteU32(uint32_t(padded.size()));
  out.Write(padded);
  return out.TakeBytes();
}

std::optional<std::vector<uint8_t>> UnwrapContainer(std::span<const uint8_t> file) {
  // Only the first 12 bytes go to the header reader, so a shorter file makes one of the reads
  // fail.
  MemoryStream in(std::vector<uint8_t>(file.begin(),
                                       file.begin() + std::min(file.size(), kContainerHeaderSize)));
  uint32_t magic = 0, checksum = 0, length = 0;
  if (!in.ReadU32(magic) || !in.ReadU32(checksum) || !in.ReadU32(length)) return std::nullopt;
  // Once the header has been read the file is at least 12 bytes long, so this subtraction cannot
  // wrap.
  if (magic != kContainerMagic || file.size() - kContainerHeaderSize != length) return std::nullopt;
  std::span<const uint8_t> content = file.subspan(kContainerHeaderSize);
  if (ContainerChecksum(content) != checksum) return std::nullopt;
  return std::vector<uint8_t>(content.begin(), content.end());
}

}  // namespace nax
