// Hash-table streams from outside: a load must end in one of its results without reading
// out of bounds or allocating without limit, and a table that loaded must save and load
// back to the same keys and values. The scrambler turns any change of a stored payload
// into noise, so the second mode wraps the fuzzer's bytes as the plain payload.
#include <cstdlib>
#include <string>

#include "data/byte_scrambler.h"
#include "data/hash_table.h"
#include "data/packed_stream.h"

namespace {

constexpr uint32_t kBuckets = 4;

// Input: version flag byte, store size (4 bytes), then the unpacked payload.
nax::MemoryStream WrapPayload(std::span<const uint8_t> input) {
  nax::MemoryStream out;
  if (input.size() < 5) return out;
  std::string magic = input[0] & 1 ? "HashVer1.3" : "hashver1.2";
  magic.resize(16, '\0');
  uint32_t storeSize = input[1] | input[2] << 8 | input[3] << 16 | uint32_t(input[4]) << 24;
  std::vector<uint8_t> packed = *nax::PackStream(input.subspan(5));
  nax::ScrambleBytes(packed, nax::kEngineScrambleSeed);
  out.WriteBytes(magic);
  out.WriteU32(kBuckets);
  out.WriteU32(0);
  out.WriteU32(storeSize);
  out.WriteU32(uint32_t(packed.size()));
  out.Write(packed);
  out.Seek(0);
  return out;
}

void CheckRoundTrip(const nax::THashTable& table) {
  nax::MemoryStream saved;
  if (!table.Save(saved)) std::abort();
  saved.Seek(0);
  nax::THashTable again(kBuckets);
  if (again.Load(saved) != nax::HashTableLoad::kLoaded || again.Keys() != table.Keys()) {
    std::abort();
  }
  // A stored check value that does not fit its key makes the entry unreachable, in both.
  for (const std::string& key : table.Keys()) {
    std::vector<uint8_t> first(8), second(8);
    if (table.Get(key, first) != again.Get(key, second) || first != second) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> input(data + 1, size - 1);
  nax::MemoryStream stream =
      data[0] & 0x80 ? WrapPayload(input)
                     : nax::MemoryStream(std::vector<uint8_t>(input.begin(), input.end()));
  nax::THashTable table(kBuckets);
  if (table.Load(stream) == nax::HashTableLoad::kLoaded) {
    CheckRoundTrip(table);
  } else if (table.Count() != 0) {
    std::abort();
  }
  return 0;
}
