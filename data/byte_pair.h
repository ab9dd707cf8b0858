// The engine's byte-pair compression: blocks of a pair table, a block length and the packed
// bytes, in which each code above the literals stands for a pair of codes. Archives and the
// packed stream both store their data this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nax {

// How each block stores its packed length.
enum class BlockLength { k32Bit, k16Bit };

// Expands every block of `packed` until it is used up. Nothing (and no access outside the
// input) when the input is malformed: a truncated block, a pair table whose index passes
// 256, a pair chain deeper than the 256-byte stack allows, or more than `maxOutput` bytes.
std::optional<std::vector<uint8_t>> ExpandBytePairs(std::span<const uint8_t> packed,
                                                    size_t maxOutput,
                                                    BlockLength blockLength = BlockLength::k32Bit);

// The inverse: classic byte-pair encoding in blocks of at most 8192 input bytes, closed
// early at 200 distinct byte values, replacing the most frequent pair while it occurs at
// least 3 times. Empty input gives no blocks.
std::vector<uint8_t> PackBytePairs(std::span<const uint8_t> data,
                                   BlockLength blockLength = BlockLength::k32Bit);

}  // namespace nax
