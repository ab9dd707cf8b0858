// What a JPEG header must promise before its decoder allocates anything for the picture.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace nax {

// True when the header read by jpeg_read_header describes a picture within the image
// limits that `fileSize` bytes could hold. Also caps libjpeg's own working memory, so a
// short file cannot make it allocate whole-image coefficient buffers beyond what the
// largest allowed picture needs.
bool AcceptJpegHeader(jpeg_decompress_struct& codec, size_t fileSize);

}  // namespace nax
