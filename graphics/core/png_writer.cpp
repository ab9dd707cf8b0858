/*
 * Encodes 0xAARRGGBB pixels as an 8-bit RGBA PNG held in memory. EncodePng checks its arguments,
 * creates the libpng write and info structs with their callbacks bound to one PngWriteState, and
 * hands them to WritePng, which converts each row into a single reusable buffer before passing it
 * to libpng. Output bytes accumulate in the caller's vector through OnPngWrite. A libpng error
 * longjmps back to WritePng, after which the structs are destroyed and any partial output is
 * discarded.
 */
#include "graphics/core/png_writer.h"

#include <png.h>

#include <csetjmp>

#include "graphics/core/argb_image.h"

namespace nax {
namespace {

struct PngWriteState {
  std::vector<uint8_t>* out;
  std::jmp_buf jump;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
  std::longjmp(state->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  state->out->insert(state->out->end(), data, data + length);
}

void OnPngFlush(png_structp) {}

// Reorders one row into R, G, B, A bytes: pixel 0x80112233 becomes 11 22 33 80, with the alpha
// taken from the top byte.
void ToRgbaRow(const uint32_t* argb, int width, uint8_t* rgba) {
  for (int x = 0; x < width; ++x) {
    uint32_t pixel = argb[x];
    rgba[4 * x + 0] = uint8_t(pixel >> 16);
    rgba[4 * x + 1] = uint8_t(pixel >> 8);
    rgba[4 * x + 2] = uint8_t(pixel);
    rgba[4 * x + 3] = uint8_t(pixel >> 24);
  }
}

// libpng reports errors by jumping back here; nothing with a destructor lives in this
// frame, so the jump skips no clean-up.
bool WritePng(png_structp png, png_infop info, PngWriteState& state, const uint32_t* argb,
              int width, int height, uint8_t* rowBuffer) {
  if (setjmp(state.jump)) return false;
  png_set_write_fn(png, &state, OnPngWrite, OnPngFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    ToRgbaRow(argb + size_t(y) * size_t(width), width, rowBuffer);
    png_write_row(png, rowBuffer);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint32_t* argb, int width, int height) {
  std::vector<uint8_t> out;
  if (argb == nullptr || width <= 0 || height <= 0) return out;
  PngWriteState state{&out, {}};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  // One row buffer serves every row, so the whole picture is never copied at once.
  std::vector<uint8_t> rowBuffer(size_t(width) * 4);
  bool written =
      info != nullptr && WritePng(png, info, state, argb, width, height, rowBuffer.data());
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // A failed write can leave a partial stream in out; clearing it keeps an empty result as the
  // only failure signal.
  if (!written) out.clear();
  return out;
}

std::vector<uint8_t> EncodePng(const TARGB8888& image) {
  return EncodePng(image.Pixels(), image.Width(), image.Height());
}

}  // namespace nax
