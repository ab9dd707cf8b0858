// Filter strings run on a small picture.
#include <cstdint>
#include <string_view>

#include "graphics/core/argb_image.h"
#include "graphics/objects/image_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::TARGB8888 image;
  image.SetSize(24, 16);
  // Gives the filters both untouched and filled pixels to work on.
  image.FillRect({4, 4, 20, 12}, 0xC0806040);
  // The whole input is the filter string, so an empty string is run as well.
  nax::ApplyImageFilter(image, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
