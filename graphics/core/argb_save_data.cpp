#include "graphics/core/argb_save_data.h"

#include <algorithm>
#include <string_view>

#include "data/memory_stream.h"
#include "graphics/core/bitmap_reader.h"
#include "graphics/core/jpeg_codec.h"
#include "graphics/core/png_reader.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr size_t kMagicSize = 16;
constexpr size_t kHeaderSize = 25;

using Decoder = std::optional<Picture> (*)(std::span<const uint8_t>);

// What each kind holds: the colour picture's decoder, and the mask's decoder when the
// alpha comes from a second picture.
struct KindLayout {
  Decoder colour;
  Decoder mask;
};

constexpr KindLayout kKinds[] = {
    {&ReadBitmap, nullptr},      // 0: a bitmap, alpha as the bitmap gives it
    {&DecodePng, nullptr},       // 1: a PNG, alpha from its alpha channel
    {&DecodeJpeg, &DecodeJpeg},  // 2: colour JPEG, greyscale JPEG mask
    {&DecodeJpeg, &DecodePng},   // 3: colour JPEG, PNG mask
    {&DecodePng, &DecodeJpeg},   // 4: PNG colour, JPEG mask
};

bool IsOurMagic(std::string_view field) {
  const std::string_view magic = field.substr(0, field.find('\0'));
  return text::EqualsIgnoringCase(magic, "ARGBSaveData1");
}

// The embedded file of length `length` at `offset`: empty when absent (length <= 0),
// nothing when it does not fit the container.
std::optional<std::span<const uint8_t>> Embedded(std::span<const uint8_t> file, size_t offset,
                                                 int32_t length) {
  if (length <= 0) return std::span<const uint8_t>{};
  if (offset > file.size() || size_t(length) > file.size() - offset) return std::nullopt;
  return file.subspan(offset, size_t(length));
}

// The colour picture's alpha := 0, then OR-ed with the mask's green byte where the two
// overlap.
void ApplyMask(Picture& colour, const Picture* mask) {
  for (uint32_t& pixel : colour.pixels) pixel &= 0xFFFFFF;
  if (mask == nullptr) return;
  const int width = std::min(colour.width, mask->width);
  const int height = std::min(colour.height, mask->height);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = colour.pixels.data() + size_t(y) * size_t(colour.width);
    const uint32_t* maskRow = mask->pixels.data() + size_t(y) * size_t(mask->width);
    for (int x = 0; x < width; ++x) row[x] |= GreenOf(maskRow[x]) << 24;
  }
}

}  // namespace

ArgbSaveDataResult DecodeArgbSaveData(std::span<const uint8_t> file) {
  ArgbSaveDataResult result;
  MemoryStream header(
      std::vector<uint8_t>(file.begin(), file.begin() + std::min(file.size(), kHeaderSize)));
  char magic[kMagicSize] = {};
  const size_t magicBytes = header.ReadSome(magic, kMagicSize);
  uint8_t kind = 0;
  int32_t colourLength = 0, maskLength = 0;
  header.ReadU8(kind);
  header.ReadI32(colourLength);
  header.ReadI32(maskLength);
  if (!IsOurMagic({magic, magicBytes}) || (!header.Failed() && kind >= std::size(kKinds))) {
    result.status = ArgbSaveDataStatus::kNotContainer;
    return result;
  }
  if (header.Failed()) return result;
  const KindLayout& layout = kKinds[kind];
  auto colourFile = Embedded(file, kHeaderSize, colourLength);
  if (!colourFile || colourFile->empty()) return result;
  std::optional<Picture> colour = layout.colour(*colourFile);
  if (!colour) return result;
  if (layout.mask != nullptr) {
    auto maskFile = Embedded(file, kHeaderSize + colourFile->size(), maskLength);
    if (!maskFile) return result;
    std::optional<Picture> mask;
    if (!maskFile->empty() && !(mask = layout.mask(*maskFile))) return result;
    ApplyMask(*colour, mask ? &*mask : nullptr);
  }
  result.status = ArgbSaveDataStatus::kDecoded;
  result.picture = std::move(*colour);
  return result;
}

}  // namespace nax
