// The packed stream: byte-pair blocks behind a 12-byte header (magic, flags, unpacked size),
// the form in which save data, system data, hash tables and animation files keep their
// bulk. Older streams have no header: they start with the unpacked size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nax {

inline constexpr uint32_t kPackedStreamMagic = 0xFF435031;
// Flag bit 0: the blocks store their lengths in 16 bits instead of 32.
inline constexpr uint32_t kPackedStreamShortBlocks = 1;
inline constexpr size_t kPackedStreamHeaderSize = 12;
// A stream claiming more unpacked bytes than this is refused.
inline constexpr size_t kMaxPackedStreamSize = 0x4000000;

// The unpacked bytes, or nothing when the stream is malformed, claims more than
// kMaxPackedStreamSize bytes, or its blocks do not give exactly the stated size.
std::optional<std::vector<uint8_t>> UnpackStream(std::span<const uint8_t> packed);

// A stream with the header and 16-bit block lengths; nothing when `data` is larger than
// kMaxPackedStreamSize, since no reader would take it back.
std::optional<std::vector<uint8_t>> PackStream(std::span<const uint8_t> data);

}  // namespace nax
