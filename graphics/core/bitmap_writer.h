// Writes pixels as an uncompressed 32-bit Windows bitmap file (bottom-up rows, alpha in
// the fourth byte), the format the image saves with SaveBmpToStream.
#pragma once

#include <cstdint>

namespace nax {

class MemoryStream;

// Appends the file at the stream's position; false when the size is not positive.
bool WriteBitmap(MemoryStream& out, const uint32_t* pixels, int width, int height);

}  // namespace nax
