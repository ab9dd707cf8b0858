// Arbitrary bytes as a save file. The first byte is a flag: when its low bit is set the
// length, key check block and checksum are made right, so the input reaches the header,
// the thumbnail and the payload (unscrambling, unpacking) instead of stopping at the
// checksum. A file that reads must build again and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/memory_stream.h"
#include "fuzz/services/container_repair.h"
#include "graphics/core/argb_image.h"
#include "services/save_data.h"

namespace {

using nax::fuzzing::kFuzzCodeKey;
constexpr size_t kKeyBlockAt = nax::kContainerHeaderSize + 666;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if (data[0] & 1) nax::fuzzing::RepairContainer(file, kKeyBlockAt);
  nax::TNaxSaveData save(kFuzzCodeKey);
  if (!save.ReadFile(file, true, true)) return 0;
  nax::TARGB8888 thumbnail;
  thumbnail.LoadFromStream(nax::MemoryStream(save.Thumbnail()), "thumbnail.bmp");
  if (save.Payload().empty()) return 0;
  const nax::SaveHeader& header = save.Header();
  nax::TNaxSaveData again(kFuzzCodeKey);
  if (!again.ReadFile(save.BuildFile(header.scrambled, header.packed), true, true) ||
      again.Payload() != save.Payload() || again.Thumbnail() != save.Thumbnail() ||
      again.Header().info != header.info || again.Header().excerpt != header.excerpt) {
    std::abort();
  }
  return 0;
}
