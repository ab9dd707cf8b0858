// A line-rewriting plug-in as a game would ship it: rewrites "foo" as "BAR" in place, and
// for a line starting "#fill" fills the whole buffer without a terminator.
#include <cstring>

extern "C" void SRReplace(char* buffer) {
  if (std::strncmp(buffer, "#fill", 5) == 0) {
    std::memset(buffer, 'x', 1024);
    return;
  }
  for (char* p = std::strstr(buffer, "foo"); p; p = std::strstr(p + 3, "foo")) {
    std::memcpy(p, "BAR", 3);
  }
}
