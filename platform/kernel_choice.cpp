/*
 * Returns a copy of NAX_KERNELS; unset and empty both give nothing, so neither forces a table.
 */
#include "platform/kernel_choice.h"

#include <cstdlib>

namespace nax::platform {

std::optional<std::string> ForcedKernelTable() {
  const char* value = std::getenv("NAX_KERNELS");
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace nax::platform
