/*
 * Writes and reads the system data file: three byte blocks behind a magic text and a key check
 * block, inside the checked container. Only the shared store is packed and scrambled with the
 * seed; the file counts and the read log are stored as given. ReadSystemDataFile checks the
 * container, the magic and the key block before it unscrambles and unpacks the shared store.
 */
#include "services/system_data_file.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "data/byte_scrambler.h"
#include "data/memory_stream.h"
#include "data/packed_stream.h"
#include "data/serializer.h"
#include "services/save_container.h"

namespace nax {
namespace {

constexpr std::string_view kMagic = "NAXSYSDATA12";
constexpr size_t kHeaderZeros = 256;

struct SystemDataContent {
  std::array<uint8_t, kContentMagicField> magic{};
  std::array<uint8_t, kKeyCheckBlockSize> keyBlock{};
  SystemDataBlocks blocks;  // the shared store as stored: packed and scrambled

  // The field order here is the file layout in both directions, and the blocks always come in the
  // order shared store, file counts, read log.
  void Sync(Serializer& s) {
    s.Bytes(magic);
    s.Bytes(keyBlock);
    s.Zeros(kHeaderZeros);
    for (std::vector<uint8_t>* block : {&blocks.sharedStore, &blocks.fileCounts, &blocks.readLog}) {
      s.ByteBlock(*block);
    }
    if (s.IsReading()) s.Check(s.Stream().Remaining() <= kContainerPadding);
  }
};

}  // namespace

std::vector<uint8_t> BuildSystemDataFile(const SystemDataBlocks& blocks, uint32_t seed) {
  std::optional<std::vector<uint8_t>> packed = PackStream(blocks.sharedStore);
  if (!packed) return {};
  // The scrambling runs after the packing, so the reader has to unscramble before it unpacks.
  ScrambleBytes(*packed, seed);
  SystemDataContent content{ContentMagic(kMagic),
                            MakeKeyCheckBlock(seed),
                            {std::move(*packed), blocks.fileCounts, blocks.readLog}};
  MemoryStream out;
  if (!SaveRecord(content, out)) return {};
  return WrapContainer(out.Bytes());
}

std::optional<SystemDataBlocks> ReadSystemDataFile(std::span<const uint8_t> file, uint32_t seed) {
  std::optional<std::vector<uint8_t>> bytes = UnwrapContainer(file);
  if (!bytes) return std::nullopt;
  MemoryStream in(std::move(*bytes));
  SystemDataContent content;
  if (!LoadRecord(content, in) || content.magic != ContentMagic(kMagic) ||
      !KeyCheckBlockMatches(content.keyBlock, seed)) {
    return std::nullopt;
  }
  // Only the shared store is decoded here; the two label logs come back exactly as they were
  // stored.
  UnscrambleBytes(content.blocks.sharedStore, seed);
  std::optional<std::vector<uint8_t>> shared = UnpackStream(content.blocks.sharedStore);
  if (!shared) return std::nullopt;
  content.blocks.sharedStore = std::move(*shared);
  return std::move(content.blocks);
}

}  // namespace nax
