/*
 * DecodeJpeg and EncodeJpeg keep the codec and its error handler in their own frames. DecodeInto
 * and EncodeInto set the jump point, so a libjpeg error returns false there. The caller destroys
 * the codec on both paths, and only a successful encode writes to the stream.
 */
#include "graphics/core/jpeg_codec.h"

#include <algorithm>
#include <cstdlib>

#include "data/memory_stream.h"
#include "graphics/core/jpeg_errors.h"
#include "graphics/core/jpeg_limits.h"

namespace nax {
namespace {

// libjpeg reports errors by jumping back into these two functions; nothing with a
// destructor lives in their frames.
bool DecodeInto(jpeg_decompress_struct& codec, JpegErrorHandler& errors,
                std::span<const uint8_t> file, Picture& picture) {
  // Set before creating the codec, so errors during creation or header reading also land here.
  if (setjmp(errors.jump)) return false;
  jpeg_create_decompress(&codec);
  jpeg_mem_src(&codec, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&codec, TRUE);
  // Checked before the picture's pixels are allocated.
  if (!AcceptJpegHeader(codec, file.size())) return false;
  // BGRA bytes in memory form the little-endian 0xAARRGGBB words, so rows decode straight into the
  // pixel vector.
  codec.out_color_space = JCS_EXT_BGRA;  // little-endian 0xAARRGGBB words, alpha 255
  codec.dct_method = JDCT_ISLOW;
  codec.do_block_smoothing = FALSE;
  jpeg_start_decompress(&codec);
  picture.width = int(codec.output_width);
  picture.height = int(codec.output_height);
  picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
  while (codec.output_scanline < codec.output_height) {
    // Each row is written in place at pixel base + scanline × width.
    JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() +
                                              size_t(codec.output_scanline) * picture.width);
    jpeg_read_scanlines(&codec, &row, 1);
  }
  jpeg_finish_decompress(&codec);
  return true;
}

bool EncodeInto(jpeg_compress_struct& codec, JpegErrorHandler& errors, const uint32_t* pixels,
                int width, int height, int quality, unsigned char** buffer, unsigned long* size) {
  if (setjmp(errors.jump)) return false;
  jpeg_create_compress(&codec);
  jpeg_mem_dest(&codec, buffer, size);
  codec.image_width = JDIMENSION(width);
  codec.image_height = JDIMENSION(height);
  codec.input_components = 4;
  // BGRX takes four bytes per pixel and ignores the fourth, so alpha is dropped.
  codec.in_color_space = JCS_EXT_BGRX;
  // libjpeg's defaults depend on in_color_space, so that must be set first.
  jpeg_set_defaults(&codec);
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&codec, quality, TRUE);
  jpeg_start_compress(&codec, TRUE);
  while (codec.next_scanline < codec.image_height) {
    // The cast is needed because JSAMPROW is a non-const pointer.
    auto row = reinterpret_cast<JSAMPROW>(
        const_cast<uint32_t*>(pixels + size_t(codec.next_scanline) * size_t(width)));
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  return true;
}

}  // namespace

std::optional<Picture> DecodeJpeg(std::span<const uint8_t> file) {
  if (file.empty()) return std::nullopt;
  jpeg_decompress_struct codec{};
  JpegErrorHandler errors;
  codec.err = InstallJpegErrorHandler(errors);
  Picture picture;
  const bool decoded = DecodeInto(codec, errors, file, picture);
  jpeg_destroy_decompress(&codec);
  if (!decoded) return std::nullopt;
  return picture;
}

bool EncodeJpeg(MemoryStream& out, const uint32_t* pixels, int width, int height, int quality) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  jpeg_compress_struct codec{};
  JpegErrorHandler errors;
  codec.err = InstallJpegErrorHandler(errors);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool encoded =
      EncodeInto(codec, errors, pixels, width, height, std::clamp(quality, 0, 100), &buffer, &size);
  jpeg_destroy_compress(&codec);
  if (encoded) out.Write(buffer, size);
  // The buffer from jpeg_mem_dest is freed whether or not encoding finished.
  std::free(buffer);
  return encoded;
}

}  // namespace nax
