/*
 * Builds Perl's tr from two CP932 lists parsed into code-point ranges, then maps each Shift-JIS
 * character of a text through them. A character's place in the search list, or in its complement,
 * picks the replacement at the same place. The last replacement stands in for places beyond the
 * replacement list. Single characters keep the bytes they were written with, and output keeps a
 * character's original bytes whenever its code point does not change.
 */
#include "plugins/regexp/transliteration.h"

#include <algorithm>

#include "plugins/regexp/mapped_text.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

// One list character; isRangeDash marks an unescaped "-", the only kind that can join a range.
struct ListChar {
  char32_t code;
  std::string bytes;
  bool isRangeDash;
};

ListChar EscapedChar(std::string_view escaped) {
  if (escaped == "n") return {U'\n', "\n", false};
  if (escaped == "r") return {U'\r', "\r", false};
  if (escaped == "t") return {U'\t', "\t", false};
  // Other escaped characters stand for themselves, so "\-" is a dash that makes no range.
  return {CharacterCodePoint(escaped), std::string(escaped), false};
}

std::vector<ListChar> ReadListChars(std::string_view list) {
  std::vector<ListChar> chars;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t next = text::NextChar(list, pos);
    std::string_view c = list.substr(pos, next - pos);
    // A backslash at the very end of the list stays a literal backslash.
    if (c == "\\" && next < list.size()) {
      size_t after = text::NextChar(list, next);
      chars.push_back(EscapedChar(list.substr(next, after - next)));
      pos = after;
    } else {
      chars.push_back({CharacterCodePoint(c), std::string(c), c == "-"});
      pos = next;
    }
  }
  return chars;
}

}  // namespace

std::optional<Transliteration::RangeList> Transliteration::ParseList(std::string_view list,
                                                                     std::string* error) {
  std::vector<ListChar> chars = ReadListChars(list);
  RangeList ranges;
  for (size_t i = 0; i < chars.size();) {
    const ListChar& first = chars[i];
    // A dash makes a range only with a character on each side, so a leading or trailing dash is
    // literal.
    bool isRange = i + 2 < chars.size() && chars[i + 1].isRangeDash;
    const ListChar& last = isRange ? chars[i + 2] : first;
    // A backward range such as "z-a" fails the whole build.
    if (first.code > last.code) {
      if (error) *error = "invalid range \"" + first.bytes + "-" + last.bytes + "\" in tr";
      return std::nullopt;
    }
    // Only a single character keeps its bytes; members of a range are re-encoded from their code
    // points in ReplacementAt.
    ranges.push_back({first.code, last.code, first.code == last.code ? first.bytes : ""});
    i += isRange ? 3 : 1;
  }
  return ranges;
}

std::optional<Transliteration> Transliteration::Build(std::string_view searchList,
                                                      std::string_view replacementList,
                                                      std::string_view flags, std::string* error) {
  Transliteration result;
  auto search = ParseList(searchList, error);
  auto replacement = ParseList(replacementList, error);
  if (!search || !replacement) return std::nullopt;
  result.search_ = std::move(*search);
  result.replacement_ = std::move(*replacement);
  for (const Range& range : result.replacement_) result.replacementSize_ += range.Size();
  result.complement_ = flags.find('c') != std::string_view::npos;
  result.deleteUnmatched_ = flags.find('d') != std::string_view::npos;
  result.squeeze_ = flags.find('s') != std::string_view::npos;
  // With no replacement list and no d, found characters are only counted and left as they are.
  result.identity_ = result.replacementSize_ == 0 && !result.deleteUnmatched_;

  // Sorted by first code point for CountSearchBelow, which handles overlapping ranges itself.
  for (const Range& range : result.search_)
    result.sortedSearch_.emplace_back(range.first, range.last);
  std::sort(result.sortedSearch_.begin(), result.sortedSearch_.end());
  return result;
}

// Position of `code` in the search list; the first occurrence wins, as in Perl.
std::optional<size_t> Transliteration::SearchIndex(char32_t code) const {
  size_t index = 0;
  for (const Range& range : search_) {
    // For the list "a-cx", 'x' is at place 3, since the range a-c takes places 0 to 2.
    if (code >= range.first && code <= range.last) return index + (code - range.first);
    index += range.Size();
  }
  return std::nullopt;
}

// How many code points of the search list lie below `code`, each counted once.
size_t Transliteration::CountSearchBelow(char32_t code) const {
  size_t count = 0;
  char32_t covered = 0;  // code points below this are already counted
  // covered keeps overlapping ranges from counting a code point twice.
  for (auto [first, last] : sortedSearch_) {
    first = std::max(first, covered);
    last = std::min<char32_t>(last, code - 1);
    // Code 0 has nothing below it; this check skips the wrapped code - 1 computed for it.
    if (code == 0 || first > last) continue;
    count += last - first + 1;
    covered = last + 1;
  }
  return count;
}

// A complemented list is every code point outside the search list in ascending order,
// so a character's place in it is its code minus the search code points below it.
std::optional<size_t> Transliteration::FoundIndex(char32_t code) const {
  std::optional<size_t> index = SearchIndex(code);
  if (!complement_) return index;
  if (index) return std::nullopt;
  // With search list "b-d", 'f' (0x66) has 3 search code points below it and so sits at place 0x63
  // of the complement.
  return code - CountSearchBelow(code);
}

std::pair<char32_t, std::string> Transliteration::ReplacementAt(size_t index) const {
  for (const Range& range : replacement_) {
    if (index < range.Size()) {
      char32_t code = range.first + char32_t(index);
      if (!range.bytes.empty()) return {code, range.bytes};
      return {code, text::Utf32ToCp932(std::u32string(1, code))};
    }
    index -= range.Size();
  }
  return {0, {}};
}

size_t Transliteration::Apply(std::string_view text, std::string& out) const {
  size_t found = 0;
  std::optional<char32_t> lastSqueezable;
  for (size_t pos = 0; pos < text.size(); pos = text::NextChar(text, pos)) {
    std::string_view c = text.substr(pos, text::CharLength(text, pos));
    char32_t code = CharacterCodePoint(c);
    std::optional<size_t> index = FoundIndex(code);
    if (!index) {
      out += c;
      lastSqueezable.reset();
      continue;
    }
    ++found;
    // A non-identity build with an empty replacement list must have d, so every found character is
    // deleted here and replacementSize_ - 1 below is never taken at zero.
    if (!identity_ && *index >= replacementSize_ && deleteUnmatched_) continue;
    auto [newCode, newBytes] = identity_ ? std::pair(code, std::string(c))
                                         : ReplacementAt(std::min(*index, replacementSize_ - 1));
    // Only an unfound character resets lastSqueezable, so a deleted character does not break a
    // run.
    if (squeeze_ && lastSqueezable == newCode) continue;
    // An unchanged code point keeps its source bytes rather than a re-encoded spelling.
    out += newCode == code ? std::string(c) : newBytes;
    lastSqueezable = newCode;
  }
  return found;
}

}  // namespace nax
