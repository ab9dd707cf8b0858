// Outside PNG, JPEG and icon pictures through libpng and libjpeg with the engine's error
// handlers: the first byte chooses the decoder, the rest is the file.
#include <cstddef>
#include <cstdint>

#include "data/memory_stream.h"
#include "graphics/core/icon_reader.h"
#include "graphics/core/jpeg_codec.h"
#include "graphics/core/jpeg_loader.h"
#include "graphics/core/png_reader.h"

namespace {

struct DiscardingSink : nax::JpegRowSink {
  void OnJpegHeader(int, int, int) override {}
  void OnGreyRow(const uint8_t*, int) override {}
  void OnColourRow(const uint8_t*, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const uint8_t> file(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      nax::DecodePng(file);
      break;
    case 1:
      nax::DecodeJpeg(file);
      break;
    case 2: {
      static nax::TJpegLoader loader;  // reused across inputs, as the movie decoder does
      DiscardingSink sink;
      nax::MemoryStream stream(std::vector<uint8_t>(file.begin(), file.end()));
      loader.Decode(&stream, sink);
      break;
    }
    default:
      nax::ReadIcon(file);
  }
  return 0;
}
