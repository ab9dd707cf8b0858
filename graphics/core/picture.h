// A decoded picture on its way into an image: 0xAARRGGBB pixels, rows top-down. Every
// decoder refuses sizes beyond the image limits before it allocates.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/core/argb_image.h"

namespace nax {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace nax
