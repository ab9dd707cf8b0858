// Arbitrary bytes as the system data file. The first byte is a flag: when its low bit is
// set the length, key check block and checksum are made right, so the input reaches the
// three blocks (the shared store unscrambled and unpacked, the two label logs). Blocks that
// read must load, or be refused, without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/label_log.h"
#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "fuzz/services/container_repair.h"
#include "script/calculation.h"
#include "services/system_data_file.h"

namespace {

using nax::fuzzing::kFuzzCodeKey;
constexpr size_t kKeyBlockAt = nax::kContainerHeaderSize + 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) nax::fuzzing::RepairContainer(file, kKeyBlockAt);
  std::optional<nax::SystemDataBlocks> blocks = nax::ReadSystemDataFile(file, kFuzzCodeKey);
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
