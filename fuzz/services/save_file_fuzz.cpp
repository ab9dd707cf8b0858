// Arbitrary bytes as a save file. The first byte is a flag: when its low bit is set the
// length, key check block and checksum are made right, so the input reaches the header,
// the thumbnail and the payload (unscrambling, unpacking) instead of stopping at the
// checksum. A file that reads must build again and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/byte_scrambler.h"
#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "services/save_container.h"
#include "services/save_data.h"

namespace {

constexpr uint32_t kCodeKey = 52846;
constexpr size_t kKeyBlockAt = nax::kContainerHeaderSize + 666;

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Length, key check block and checksum made to fit the rest of the bytes.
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
  nax::TNaxSaveData save(kCodeKey);
  if (!save.ReadFile(file, true, true)) return 0;
  nax::TARGB8888 thumbnail;
  thumbnail.LoadFromStream(nax::MemoryStream(save.Thumbnail()), "thumbnail.bmp");
  if (save.Payload().empty()) return 0;
  const nax::SaveHeader& header = save.Header();
  nax::TNaxSaveData again(kCodeKey);
  if (!again.ReadFile(save.BuildFile(header.scrambled, header.packed), true, true) ||
      again.Payload() != save.Payload() || again.Thumbnail() != save.Thumbnail() ||
      again.Header().info != header.info || again.Header().excerpt != header.excerpt) {
    std::abort();
  }
  return 0;
}
