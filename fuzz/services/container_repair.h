// Makes a fuzzed file's checked container sound again (magic, length, checksum) with a
// right key check block at `keyBlockAt`, so the input reaches what lies behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "data/byte_scrambler.h"
#include "services/save_container.h"

namespace nax::fuzzing {

inline constexpr uint32_t kFuzzCodeKey = 52846;

inline void RepairContainer(std::vector<uint8_t>& file, size_t keyBlockAt) {
  if (file.size() < keyBlockAt + kKeyCheckBlockSize) return;
  const auto key = MakeKeyCheckBlock(kFuzzCodeKey);
  std::memcpy(file.data() + keyBlockAt, key.data(), key.size());
  const uint32_t header[3] = {kContainerMagic,
                              ContainerChecksum(std::span(file).subspan(kContainerHeaderSize)),
                              uint32_t(file.size() - kContainerHeaderSize)};
  std::memcpy(file.data(), header, sizeof header);
}

}  // namespace nax::fuzzing
