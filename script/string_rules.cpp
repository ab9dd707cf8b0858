/*
 * Implements the length, substring and case-ignoring search helpers over characters or bytes, the
 * div splitter and the brace scanner. The splitter and the scanner share one Nesting tracker. Only
 * single-byte characters are fed to it, so a trail byte never changes the quote or bracket state.
 */
#include "script/string_rules.h"

#include <algorithm>

#include "text/sjis.h"

namespace nax {
namespace {

// The quote and bracket state of a command line: a double quote toggles the quoted state
// outside brackets, brackets count a depth while unquoted that never goes below 0.
struct Nesting {
  int depth = 0;
  bool quoted = false;

  void Take(char c) {
    // A quote inside brackets does not toggle, so only quotes at depth 0 open or close a quoted
    // run.
    if (c == '"' && depth == 0) {
      quoted = !quoted;
    } else if (quoted) {
      return;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  bool Outside() const { return depth == 0 && !quoted; }
};

size_t UnitOffset(std::string_view text, int64_t index, TextUnit unit) {
  // Clamps the unit index into 0..size before any conversion. In character units, text::CharOffset
  // then turns the character count into a byte offset.
  const size_t clamped = static_cast<size_t>(std::clamp<int64_t>(index, 0, int64_t(text.size())));
  return unit == TextUnit::kBytes ? clamped
                                  : text::CharOffset(text, clamped, text::IsCountedLeadByte);
}

}  // namespace

size_t TextLength(std::string_view text, TextUnit unit) {
  return unit == TextUnit::kBytes ? text.size() : text::CountChars(text, text::IsCountedLeadByte);
}

std::string_view Substring(std::string_view text, int32_t start, int32_t count, TextUnit unit) {
  if (count <= 0) return {};
  // Turns the 1-based start into a 0-based index. For example, start 0 with count 3 gives units
  // 0..2, the same as start 1.
  const int64_t first = std::max<int64_t>(start, 1) - 1;
  const size_t begin = UnitOffset(text, first, unit);
  const size_t end = UnitOffset(text, first + count, unit);
  return text.substr(begin, end - begin);
}

int32_t PositionIgnoringCase(std::string_view needle, std::string_view text, TextUnit unit) {
  if (needle.empty()) return 0;
  const size_t at = text::Find(text, needle, 0, /*ignoreCase=*/true);
  if (at == std::string_view::npos) return 0;
  // The search returns a byte offset, and the prefix's length in the chosen unit plus 1 gives the
  // position. For example, a match after two double-byte characters (byte 4) is position 3 in
  // characters and 5 in bytes.
  return static_cast<int32_t>(TextLength(text.substr(0, at), unit) + 1);
}

std::vector<std::string> DivideText(std::string_view separator, std::string_view text,
                                    bool dropBlanks, bool comments) {
  separator = separator.substr(0, text::CharLength(separator, 0));
  std::vector<std::string> pieces(1);
  Nesting nesting;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = text::CharLength(text, pos);
    const std::string_view character = text.substr(pos, length);
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    // CR LF is tested before nesting is consulted, so it splits even inside quotes or brackets and
    // never reaches the Nesting state.
    if (length == 1 && c == '\r' && next == '\n') {
      pieces.emplace_back();
      pos += 2;
      continue;
    }
    // A comment only has to be outside quotes, so "//" inside brackets still ends the text.
    if (comments && length == 1 && c == '/' && next == '/' && !nesting.quoted) break;
    if (!separator.empty() && character == separator && nesting.Outside()) {
      pieces.emplace_back();
      pos += length;
      continue;
    }
    if (length == 1) nesting.Take(c);
    if (!(dropBlanks && length == 1 && (c == ' ' || c == '\t'))) pieces.back().append(character);
    pos += length;
  }
  return pieces;
}

std::string_view BracedPattern(std::string_view argument) {
  Nesting nesting;
  for (size_t pos = 1; pos < argument.size(); pos = text::NextChar(argument, pos)) {
    if (text::CharLength(argument, pos) == 2) continue;
    // Scanning starts after the opening brace at index 1, and double-byte characters are skipped
    // whole.
    if (argument[pos] == '}' && nesting.Outside()) return argument.substr(1, pos - 1);
    nesting.Take(argument[pos]);
  }
  return argument.substr(std::min<size_t>(1, argument.size()));
}

}  // namespace nax
