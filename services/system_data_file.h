// The system data file: what outlives every saved game — the shared variables both
// interpreters see and the two label logs (watched-file counts, read-text progress) —
// behind a key check block, in the checked container.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nax {

// The three blocks as their owners save them.
struct SystemDataBlocks {
  std::vector<uint8_t> sharedStore;
  std::vector<uint8_t> fileCounts;
  std::vector<uint8_t> readLog;
};

// The whole file (the shared store packed, then scrambled); empty when it cannot be packed.
std::vector<uint8_t> BuildSystemDataFile(const SystemDataBlocks& blocks, uint32_t seed);
// The blocks, or nothing when the container, magic, key check or a block is wrong.
std::optional<SystemDataBlocks> ReadSystemDataFile(std::span<const uint8_t> file, uint32_t seed);

}  // namespace nax
