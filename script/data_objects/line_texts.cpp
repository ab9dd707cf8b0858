#include "script/data_objects/line_texts.h"

#include "text/sjis.h"

namespace nax {

// "=" is never the second byte of a Shift-JIS pair, so the bytes are searched directly.
std::string_view NamePart(std::string_view line) { return line.substr(0, line.find('=')); }

std::string_view ValuePart(std::string_view line) {
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

std::string JoinedByLineBreaks(const std::vector<std::string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
  return joined;
}

int IndexOfName(const std::vector<std::string>& lines, std::string_view name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (text::EqualsIgnoringCase(NamePart(lines[i]), name)) return int(i);
  }
  return -1;
}

}  // namespace nax
