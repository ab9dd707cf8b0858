// Archive reading and byte-pair expansion on arbitrary bytes: they must fail cleanly, never
// read or write out of bounds; and whatever is packed must expand back to itself.
#include <cstdlib>

#include "data/archive.h"
#include "data/byte_pair.h"

namespace {

constexpr size_t kMaxOutput = 1u << 20;

void ReadEntries(std::span<const uint8_t> archive) {
  for (std::string_view id : {"a", "Title.BMP"}) {
    try {
      nax::ReadArchiveEntry(archive, id, kMaxOutput);
    } catch (const nax::ETRKError&) {
    }
  }
}

void RoundTrip(std::span<const uint8_t> data, nax::BlockLength width) {
  std::vector<uint8_t> packed = nax::PackBytePairs(data, width);
  std::optional<std::vector<uint8_t>> expanded = nax::ExpandBytePairs(packed, data.size(), width);
  if (!expanded || !std::equal(expanded->begin(), expanded->end(), data.begin(), data.end())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> input(data + 1, size - 1);
  nax::BlockLength width = data[0] & 0x80 ? nax::BlockLength::k16Bit : nax::BlockLength::k32Bit;
  switch (data[0] % 3) {
    case 0:
      ReadEntries(input);
      break;
    case 1:
      nax::ExpandBytePairs(input, kMaxOutput, width);
      break;
    default:
      RoundTrip(input, width);
      break;
  }
  return 0;
}
