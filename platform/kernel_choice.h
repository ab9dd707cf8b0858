// The developer's choice of pixel-kernel table, from the environment at start-up:
// NAX_KERNELS=scalar (or sse2, ssse3, sse4, avx2, avx3, neon, sve, sve2 ...) replaces the
// fastest table this processor runs, so that a golden frame that differs on another
// machine can be checked on the scalar reference.
#pragma once

#include <optional>
#include <string>

namespace nax::platform {

// The value of NAX_KERNELS when it is set and not empty.
std::optional<std::string> ForcedKernelTable();

}  // namespace nax::platform
