// Loading and saving of TARGB8888: the decoder is chosen by the file name's extension,
// and a failure leaves the image empty with the text the caller shows or raises.
#include <span>

#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "graphics/core/argb_save_data.h"
#include "graphics/core/bitmap_reader.h"
#include "graphics/core/bitmap_writer.h"
#include "graphics/core/jpeg_codec.h"
#include "graphics/core/png_reader.h"
#include "text/encoding.h"
#include "text/file_names.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

LoadResult Failure(LoadStatus status, std::string message) { return {status, std::move(message)}; }

}  // namespace

LoadResult TARGB8888::LoadFromStream(const MemoryStream& stream, std::string_view name) {
  // Clearing first means every failure return leaves the image empty, without a target or hooks.
  Clear();
  const std::span<const uint8_t> file(stream.Bytes());
  // Lower-casing lets ".PNG" and ".Png" choose the same decoder.
  const std::string extension = text::ToLower(text::ExtensionOf(name));
  const std::string failed = std::string(name) + "の読み込みに失敗しました"_sj;
  std::optional<Picture> picture;
  if (extension == ".bmp") {
    if (!(picture = ReadBitmap(file))) return Failure(LoadStatus::kFailed, failed);
  } else if (extension == ".jpg") {
    if (!(picture = DecodeJpeg(file))) {
      // A JPEG failure carries a fixed text without the file name, and the caller shows it in a
      // box rather than raising an error.
      return Failure(LoadStatus::kJpegRejected,
                     "規格外のJPEGを読み込みました。読み込みを中断します。"_sj);
    }
  } else if (extension == ".png") {
    if (!(picture = DecodePng(file))) return Failure(LoadStatus::kFailed, failed);
  } else if (extension == ".argb") {
    ArgbSaveDataResult container = DecodeArgbSaveData(file);
    if (container.status == ArgbSaveDataStatus::kFailed)
      return Failure(LoadStatus::kFailed, failed);
    // A file that is not our container returns the default result, kNoDecoder with an empty
    // message, the same as an unknown extension.
    if (container.status == ArgbSaveDataStatus::kNotContainer) return {};
    picture = std::move(container.picture);
  } else {
    return {};
  }
  // AdoptPixels selects the owned store and recomputes the transparency flag from the decoded
  // pixels.
  AdoptPixels(std::move(picture->pixels), picture->width, picture->height);
  return {LoadStatus::kLoaded, {}};
}

bool TARGB8888::SaveBmpToStream(MemoryStream& stream) const {
  // An empty image returns false without calling the writer.
  return !Empty() && WriteBitmap(stream, Pixels(), Width(), Height());
}

bool TARGB8888::SaveJpegToStream(MemoryStream& stream, int quality) const {
  return !Empty() && EncodeJpeg(stream, Pixels(), Width(), Height(), quality);
}

}  // namespace nax
