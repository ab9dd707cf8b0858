// Arbitrary bytes as the system data file. The first byte is a flag: when its low bit is
// set the length, key check block and checksum are made right, so the input reaches the
// three blocks (the shared store unscrambled and unpacked, the two label logs). Blocks that
// read must load, or be refused, without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/byte_scrambler.h"
#include "data/label_log.h"
#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "script/calculation.h"
#include "services/save_container.h"
#include "services/system_data_file.h"

namespace {

constexpr uint32_t kCodeKey = 52846;
constexpr size_t kKeyBlockAt = nax::kContainerHeaderSize + 16;

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Repair(std::vector<uint8_t>& file) {
  if (file.size() < kKeyBlockAt + nax::kKeyCheckBlockSize) return;
  const auto key = nax::MakeKeyCheckBlock(kCodeKey);
  std::memcpy(file.data() + kKeyBlockAt, key.data(), key.size());
  PutU32(file, 0, nax::kContainerMagic);
  PutU32(file, 8, uint32_t(file.size() - nax::kContainerHeaderSize));
  PutU32(file, 4, nax::ContainerChecksum(std::span(file).subspan(nax::kContainerHeaderSize)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) Repair(file);
  std::optional<nax::SystemDataBlocks> blocks = nax::ReadSystemDataFile(file, kCodeKey);
  if (!blocks) return 0;
  nax::TLabelLog fileCounts, readLog;
  nax::MemoryStream counts(std::move(blocks->fileCounts)), reads(std::move(blocks->readLog));
  fileCounts.Load(counts);
  readLog.Load(reads);
  nax::ErrorLog log(nullptr);
  nax::TNaxCalculation calculation(log);
  nax::MemoryStream shared(std::move(blocks->sharedStore));
  calculation.LoadStore(nax::StoreId::kShared, shared);
  return 0;
}
