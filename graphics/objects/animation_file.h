// The ".b" containers: "abmp11" and "abmp10" (tagged chunks, packed motion data) and the
// oldest "ABMP7" (a fixed header and 32-byte keys). All read into one AnimationFile; only
// "abmp11" is written, by the same walk that reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/memory_stream.h"
#include "graphics/objects/animation_tables.h"

namespace nax {

// Tries "abmp11", "abmp10" and "ABMP7" in turn at the stream's position. Nothing when no
// generation reads whole; lengths and counts the data cannot hold end the read.
std::optional<AnimationFile> ReadAnimationFile(MemoryStream& stream);

// The "abmp11" form of `file`; nothing when a table is too large for its 8-bit count.
std::optional<std::vector<uint8_t>> WriteAnimationFile(const AnimationFile& file);

// The extension an embedded picture of this kind is decoded by ("" for none).
const char* ImageExtension(uint8_t kind);
// The extension an embedded sound of this kind is decoded by ("" for none).
const char* SoundExtension(uint8_t kind);

}  // namespace nax
