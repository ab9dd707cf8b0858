/*
 * Fills the span from getrandom, asking again after short reads and interrupted calls; any other
 * error gives false with the span possibly part filled.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

namespace nax::platform {

bool SystemRandomBytes(std::span<uint8_t> bytes) {
  size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += size_t(got);
  }
  return true;
}

}  // namespace nax::platform
