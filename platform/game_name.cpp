/*
 * Splits a game's relative CP932 name into components and keeps each component both as its CP932
 * bytes and as UTF-8, with a flag saying whether every byte converted. The name is walked
 * character by character, so a separator byte inside a two-byte character never splits it. The
 * file also builds case-folding keys for UTF-8 and CP932 names, and turns a UTF-8 entry name into
 * CP932 only when the conversion round-trips.
 */
#include "platform/game_name.h"

#include <algorithm>

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax::platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAbsolute(std::string_view name) {
  if (!name.empty() && IsSeparator(name[0])) return true;
  // A drive prefix such as "C:" makes the name absolute even with no separator after it.
  return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':';
}

NameComponent MakeComponent(std::string_view cp932) {
  return {std::string(cp932), text::Cp932ToUtf8(cp932), text::IsValidCp932(cp932)};
}

}  // namespace

std::optional<std::vector<NameComponent>> SplitGameName(std::string_view name) {
  if (IsAbsolute(name) || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<NameComponent> components;
  size_t start = 0;
  // A "\" can be the trail byte of a two-byte character, so the name is walked by
  // characters, never searched for the byte.
  for (size_t pos = 0;; pos = text::NextChar(name, pos)) {
    bool atEnd = pos >= name.size();
    // Only a one-byte character can be a separator, so every other position is skipped until a
    // separator or the end closes the current part.
    if (!atEnd && !(text::CharLength(name, pos) == 1 && IsSeparator(name[pos]))) continue;
    std::string_view part = name.substr(start, pos - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") components.push_back(MakeComponent(part));
    if (atEnd) break;
    start = pos + 1;
  }
  return components;
}

std::string FoldUtf8Name(std::string_view utf8) {
  std::string folded(utf8);
  std::ranges::transform(folded, folded.begin(),
                         [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
  return folded;
}

std::string FoldCp932Name(std::string_view cp932) { return text::ToLower(cp932); }

std::optional<std::string> Utf8EntryNameToCp932(std::string_view entry) {
  std::string cp932 = text::Utf8ToCp932(entry);
  // A name that does not come back unchanged from CP932 holds characters CP932 cannot spell, so it
  // is left to be treated as raw bytes.
  if (text::Cp932ToUtf8(cp932) != entry) return std::nullopt;
  return cp932;
}

}  // namespace nax::platform
