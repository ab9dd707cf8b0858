#include "graphics/core/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace nax {
namespace {

struct PngReadState {
  std::span<const uint8_t> data;
  size_t position = 0;
  std::jmp_buf jump;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<PngReadState*>(png_get_error_ptr(png))->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep out, size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (length > state->data.size() - state->position) png_error(png, "truncated");
  std::memcpy(out, state->data.data() + state->position, length);
  state->position += length;
}

// Deflate turns at most 1032 bytes into one: a 258-byte match costs two bits at best. A file
// whose rows could not fit in it even so is cut short, and is refused before the picture
// is allocated.
bool RowsFitInFile(png_structp png, png_infop info, size_t fileSize) {
  const uint64_t rawBytes =
      uint64_t(png_get_image_height(png, info)) * (uint64_t(png_get_rowbytes(png, info)) + 1);
  return rawBytes <= (uint64_t(fileSize) + 1) * 1032;
}

// Asks libpng for rows of B, G, R, A bytes, i.e. little-endian 0xAARRGGBB words.
void RequestBgra(png_structp png, int colourType, int bitDepth) {
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
}

// libpng reports errors by jumping back here; nothing with a destructor lives in this
// frame. The rows live in the caller's picture and row table.
bool ReadPng(png_structp png, png_infop info, PngReadState& state, Picture& picture,
             std::vector<png_bytep>& rows) {
  if (setjmp(state.jump)) return false;
  png_set_read_fn(png, &state, OnPngRead);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  // libpng allocates the length a text, palette or profile chunk claims before reading it,
  // and past its chunk limit it only warns. None of those chunks changes a pixel here, so
  // every chunk but IHDR, PLTE, tRNS, IDAT and IEND is skipped unread.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  const int64_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  if (!PictureSizeAllowed(width, height) || !RowsFitInFile(png, info, state.data.size())) {
    return false;
  }
  RequestBgra(png, colourType, png_get_bit_depth(png, info));
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
  picture.width = int(width);
  picture.height = int(height);
  picture.pixels.resize(size_t(width) * size_t(height));
  rows.resize(size_t(height));
  for (int64_t y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(picture.pixels.data() + y * width);
  }
  png_read_image(png, rows.data());
  if (!(colourType & PNG_COLOR_MASK_ALPHA)) {
    for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000;
  }
  return true;
}

}  // namespace

std::optional<Picture> DecodePng(std::span<const uint8_t> file) {
  static constexpr uint8_t kSignature[4] = {0x89, 'P', 'N', 'G'};
  if (file.size() < 4) return std::nullopt;
  if (std::memcmp(file.data(), kSignature, 4) != 0) file = file.subspan(4);
  PngReadState state{file, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  Picture picture;
  std::vector<png_bytep> rows;
  const bool read = info != nullptr && ReadPng(png, info, state, picture, rows);
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!read) return std::nullopt;
  return picture;
}

}  // namespace nax
