// The engine's own picture container "ARGBSaveData1": a 25-byte header (magic, kind and
// two lengths) followed by one or two embedded picture files, a colour picture and
// optionally a mask whose green byte becomes the alpha. Read only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "graphics/core/picture.h"

namespace nax {

enum class ArgbSaveDataStatus {
  kDecoded,
  kNotContainer,  // another magic, or a kind beyond 4: no picture and no error
  kFailed,        // a header or embedded file that does not fit, or fails to decode
};

struct ArgbSaveDataResult {
  ArgbSaveDataStatus status = ArgbSaveDataStatus::kFailed;
  Picture picture;
};

ArgbSaveDataResult DecodeArgbSaveData(std::span<const uint8_t> file);

}  // namespace nax
