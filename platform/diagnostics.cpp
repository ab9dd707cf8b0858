/*
 * Writes each report as one "nax: " line in UTF-8 to standard error, under a mutex so that lines
 * from different threads never interleave.
 */
#include "platform/diagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "text/encoding.h"

namespace nax::platform {

void ReportToDeveloper(std::string_view cp932) {
  static std::mutex mutex;
  std::string line = "nax: " + text::Cp932ToUtf8(cp932) + "\n";
  std::lock_guard lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace nax::platform
