// The checked container every save file and the system data are wrapped in: a magic word,
// a checksum of the content, the content's length, then the content. The checksum covers
// whole 8-byte blocks only, so the writer pads the content with zeros to a multiple of 8
// and nothing the readers look at lies outside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nax {

inline constexpr uint32_t kContainerMagic = 0xFD324D4E;
inline constexpr size_t kContainerHeaderSize = 12;
// Bytes the writer's padding may leave after a content's last field.
inline constexpr size_t kContainerPadding = 7;
inline constexpr size_t kContentMagicField = 16;

// A content's magic text, zero-padded to its field.
std::array<uint8_t, kContentMagicField> ContentMagic(std::string_view text);

// Four 16-bit lane sums over the whole 8-byte blocks of `content`.
uint32_t ContainerChecksum(std::span<const uint8_t> content);

// The file: header and `content` padded with zeros to a multiple of 8 bytes.
std::vector<uint8_t> WrapContainer(std::span<const uint8_t> content);

// The content, or nothing when the file is not exactly header + stated length, the magic
// is wrong or the checksum does not match.
std::optional<std::vector<uint8_t>> UnwrapContainer(std::span<const uint8_t> file);

}  // namespace nax
