// Bytes from the operating system's random source, for identifiers that must differ between
// machines and runs.
#pragma once

#include <cstdint>
#include <span>

namespace nax::platform {

// False when the source could not fill them all.
bool SystemRandomBytes(std::span<uint8_t> bytes);

}  // namespace nax::platform
