// Writes pixels as uncompressed Windows bitmap files (bottom-up rows): 32 bits with alpha
// in the fourth byte, the format the image saves with SaveBmpToStream, and 16 bits X1R5G5B5,
// the save files' thumbnails.
#pragma once

#include <cstdint>

namespace nax {

class MemoryStream;

// Appends the file at the stream's position; false when the size is not positive.
bool WriteBitmap(MemoryStream& out, const uint32_t* pixels, int width, int height);
// The same with 5 bits per colour (the low bits dropped), rows padded to 4 bytes.
bool WriteBitmap15(MemoryStream& out, const uint32_t* pixels, int width, int height);

}  // namespace nax
