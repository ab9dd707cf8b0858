/*
 * TJpegLoader creates one libjpeg decompressor in its constructor and reuses it for every Decode.
 * DecodeRows points it at the stream's remaining bytes and checks the header. It then hands each
 * row, held in the loader's reusable buffer, to the sink. On any failure it aborts the
 * decompression so the next call can start again. `created` records whether creation succeeded;
 * Decode refuses and the destructor skips destruction when it did not.
 */
#include "graphics/core/jpeg_loader.h"

#include "data/memory_stream.h"
#include "graphics/core/jpeg_errors.h"
#include "graphics/core/jpeg_limits.h"

namespace nax {

struct TJpegLoader::State {
  jpeg_decompress_struct codec{};
  JpegErrorHandler errors;
  bool created = false;
};

namespace {

// libjpeg reports errors by jumping back here; nothing with a destructor lives in this
// frame. The row buffer is the loader's and is sized before decoding starts.
bool DecodeRows(jpeg_decompress_struct& codec, JpegErrorHandler& errors, const uint8_t* data,
                size_t size, std::vector<uint8_t>& row, JpegRowSink& sink) {
  if (setjmp(errors.jump)) {
    // Aborting returns the decompressor to its idle state, so a failed frame does not spoil later
    // ones.
    jpeg_abort_decompress(&codec);
    return false;
  }
  jpeg_mem_src(&codec, data, static_cast<unsigned long>(size));
  jpeg_read_header(&codec, TRUE);
  if (!AcceptJpegHeader(codec, size)) {
    jpeg_abort_decompress(&codec);
    return false;
  }
  const bool grey = codec.jpeg_color_space == JCS_GRAYSCALE;
  // Greyscale stays one byte per pixel; every other colour space is converted to RGB.
  codec.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  codec.dct_method = JDCT_ISLOW;
  codec.do_block_smoothing = FALSE;
  jpeg_start_decompress(&codec);
  // output_width is known only after jpeg_start_decompress; colour rows need three bytes per
  // pixel.
  row.resize(size_t(codec.output_width) * (grey ? 1 : 3));
  // The sink learns the size and format before it receives any row.
  sink.OnJpegHeader(int(codec.output_width), int(codec.output_height),
                    grey ? JpegRowSink::kGreyFormat : JpegRowSink::kColourFormat);
  while (codec.output_scanline < codec.output_height) {
    // Taken before reading, because jpeg_read_scanlines advances output_scanline.
    const int index = int(codec.output_scanline);
    JSAMPROW rowPointer = row.data();
    jpeg_read_scanlines(&codec, &rowPointer, 1);
    if (grey)
      sink.OnGreyRow(row.data(), index);
    else
      sink.OnColourRow(row.data(), index);
  }
  jpeg_finish_decompress(&codec);
  return true;
}

}  // namespace

TJpegLoader::TJpegLoader() : state_(std::make_unique<State>()) {
  state_->codec.err = InstallJpegErrorHandler(state_->errors);
  // setjmp returns 0 on the direct call; if creation fails, control jumps back with `created`
  // still false.
  if (setjmp(state_->errors.jump) == 0) {
    jpeg_create_decompress(&state_->codec);
    state_->created = true;
  }
}

TJpegLoader::~TJpegLoader() {
  if (state_->created) jpeg_destroy_decompress(&state_->codec);
}

bool TJpegLoader::Decode(const MemoryStream* stream, JpegRowSink& sink) {
  if (stream == nullptr || stream->AtEnd() || !state_->created) return false;
  // Decoding starts at the stream's current position and does not advance the stream.
  const uint8_t* data = stream->Bytes().data() + stream->Position();
  return DecodeRows(state_->codec, state_->errors, data, stream->Remaining(), row_, sink);
}

}  // namespace nax
