/*
 * Cuts a line at each CR or LF and takes CR LF as one terminator, so "\n\r" gives two empty lines
 * and nothing after them.
 */
#include "text/lines.h"

namespace nax::text {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t pos = 0; pos < bytes.size(); ++pos) {
    const char c = bytes[pos];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.substr(start, pos - start));
    if (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    start = pos + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

}  // namespace nax::text
