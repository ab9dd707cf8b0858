/*
 * Converts a save between its in-memory form and the bytes of its file. BuildFile copies the
 * header, thumbnail and payload into a SaveContent, packs and then scrambles the payload as asked,
 * writes the record and wraps it in the container. ReadFile undoes those steps in reverse and
 * assigns the object's fields only after every step has passed. The seed both makes and checks the
 * key block and scrambles the payload, so a file can be read back only with the seed that built
 * it.
 */
#include "services/save_data.h"

#include <algorithm>
#include <optional>

#include "data/byte_scrambler.h"
#include "data/memory_stream.h"
#include "data/packed_stream.h"
#include "data/serializer.h"
#include "graphics/core/argb_image.h"
#include "graphics/core/bitmap_writer.h"
#include "platform/files.h"
#include "services/save_container.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr std::string_view kMagic = "NAXSAVE110";
constexpr size_t kHeaderZeros = 326;

// The file's content, walked once in both directions.
struct SaveContent {
  std::array<uint8_t, kContentMagicField> magic{};
  SaveHeader header;
  std::array<uint8_t, kKeyCheckBlockSize> keyBlock{};
  std::vector<uint8_t> thumbnail;
  std::vector<uint8_t> payload;

  // One Sync serves both writing and reading, so the field order here is the file layout, and
  // moving a field changes both sides at once.
  void Sync(Serializer& s) {
    s.Bytes(magic);
    s.Bool(header.scrambled);
    s.Bool(header.packed);
    s.F64(header.time);
    for (std::string& info : header.info) s.ShortString(info, TNaxSaveData::kTextField);
    s.ShortString(header.excerpt, TNaxSaveData::kTextField);
    s.Bytes(keyBlock);
    s.Zeros(kHeaderZeros);
    s.ByteBlock(thumbnail);
    s.ByteBlock(payload);
    // When reading, no more than the container's padding may follow the payload; more trailing
    // bytes make the record fail.
    if (s.IsReading()) s.Check(s.Stream().Remaining() <= kContainerPadding);
  }
};

// The stored payload back to the state stream, or nothing.
std::optional<std::vector<uint8_t>> OpenPayload(std::vector<uint8_t> stored,
                                                const SaveHeader& header, uint32_t seed) {
  // Runs in the reverse of BuildFile's order: unscramble first, then unpack, because the packing
  // was done before the scrambling.
  if (header.scrambled) UnscrambleBytes(stored, seed);
  if (!header.packed) return stored;
  return UnpackStream(stored);
}

}  // namespace

void TNaxSaveData::Clear() {
  header_ = {};
  thumbnail_.clear();
  payload_.clear();
}

void TNaxSaveData::SetHeader(std::string_view info0, std::string_view info1,
                             std::string_view excerpt, std::string_view info3,
                             std::string_view info2, double time) {
  header_ = {};
  header_.info = {std::string(info0), std::string(info1), std::string(info2), std::string(info3)};
  // CharOffset gives the byte position of character 30, so the cut falls between characters rather
  // than inside a Shift-JIS pair.
  header_.excerpt = std::string(excerpt.substr(0, text::CharOffset(excerpt, kExcerptCharacters)));
  header_.time = time;
}

void TNaxSaveData::SetThumbnail(const TARGB8888& image) {
  thumbnail_.clear();
  MemoryStream bitmap;
  // A failed bitmap write leaves thumbnail_ empty, which is the same as having no image.
  if (!image.Empty() && WriteBitmap15(bitmap, image.Pixels(), image.Width(), image.Height())) {
    thumbnail_ = bitmap.TakeBytes();
  }
}

std::vector<uint8_t> TNaxSaveData::BuildFile(bool scramble, bool pack) const {
  if (payload_.empty()) return {};
  SaveContent content{ContentMagic(kMagic), header_, MakeKeyCheckBlock(seed_), thumbnail_,
                      payload_};
  content.header.scrambled = scramble;
  content.header.packed = pack;
  // The packing works on the original payload_, and the scrambling below then covers the packed
  // bytes; OpenPayload reverses exactly this order.
  if (pack) {
    std::optional<std::vector<uint8_t>> packed = PackStream(payload_);
    if (!packed) return {};
    content.payload = std::move(*packed);
  }
  if (scramble) ScrambleBytes(content.payload, seed_);
  MemoryStream out;
  if (!SaveRecord(content, out)) return {};
  return WrapContainer(out.Bytes());
}

bool TNaxSaveData::ReadFile(std::span<const uint8_t> file, bool wantThumbnail, bool wantPayload) {
  std::optional<std::vector<uint8_t>> bytes = UnwrapContainer(file);
  if (!bytes) return false;
  MemoryStream in(std::move(*bytes));
  SaveContent content;
  // The magic is compared as the whole zero-padded 16-byte field, so both sides go through
  // ContentMagic.
  if (!LoadRecord(content, in) || content.magic != ContentMagic(kMagic) ||
      !KeyCheckBlockMatches(content.keyBlock, seed_)) {
    return false;
  }
  std::vector<uint8_t> payload;
  // A payload that is not wanted is neither unscrambled nor unpacked, so a damaged payload cannot
  // fail a header-only read, and payload_ ends up empty.
  if (wantPayload) {
    std::optional<std::vector<uint8_t>> opened =
        OpenPayload(std::move(content.payload), content.header, seed_);
    if (!opened) return false;
    payload = std::move(*opened);
  }
  header_ = std::move(content.header);
  thumbnail_ = wantThumbnail ? std::move(content.thumbnail) : std::vector<uint8_t>{};
  payload_ = std::move(payload);
  return true;
}

bool TNaxSaveData::SaveFile(platform::FileSystem& files, std::string_view name, bool scramble,
                            bool pack) const {
  std::vector<uint8_t> file = BuildFile(scramble, pack);
  // An empty build (no payload, or a failed pack) skips the write, so any existing file stays as
  // it was.
  return !file.empty() && files.WriteFileAtomically(name, file);
}

bool TNaxSaveData::LoadFile(const platform::FileSystem& files, std::string_view name,
                            bool wantThumbnail, bool wantPayload) {
  std::optional<std::vector<uint8_t>> file = files.ReadWrittenFile(name);
  return file && ReadFile(*file, wantThumbnail, wantPayload);
}

}  // namespace nax
