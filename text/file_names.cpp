/*
 * Splits game file names at separators, counting a separator only where it is a single-byte
 * character. The text is walked from its start with NextChar, so a trail byte that equals a
 * separator code is never taken for one. The extension is the last single-byte dot inside the
 * file-name part.
 */
#include "text/file_names.h"

#include "text/sjis.h"

namespace nax::text {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// The position of the last single-byte character that `test` accepts, or npos.
template <typename Test>
size_t LastSingleByte(std::string_view text, Test test) {
  size_t found = std::string_view::npos;
  // The walk must start at 0, because pair boundaries cannot be found by scanning backwards.
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos)) {
    if (CharLength(text, pos) == 1 && test(text[pos])) found = pos;
  }
  return found;
}

size_t FileNameStart(std::string_view name) {
  const size_t separator = LastSingleByte(name, IsSeparator);
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

bool EndsWithSingleByte(std::string_view text, char byte) {
  size_t last = std::string_view::npos;
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos)) last = pos;
  // last + 1 == size rejects a text that ends in a pair; for an empty text `last` stays npos.
  return last != std::string_view::npos && last + 1 == text.size() && text[last] == byte;
}

std::string_view FolderPart(std::string_view name) { return name.substr(0, FileNameStart(name)); }

std::string_view FileNamePart(std::string_view name) { return name.substr(FileNameStart(name)); }

std::string_view ExtensionOf(std::string_view name) {
  const std::string_view file = FileNamePart(name);
  const size_t dot = LastSingleByte(file, [](char c) { return c == '.'; });
  return dot == std::string_view::npos ? std::string_view() : file.substr(dot);
}

}  // namespace nax::text
