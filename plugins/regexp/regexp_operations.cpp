/*
 * Drives a compiled pattern over the UTF-8 form of a mapped text and turns the group spans it
 * reports back into original CP932 pieces. ForEachMatch walks successive matches for MatchText and
 * SubstituteMatches. SplitText runs its own loop because each field must end past the previous
 * separator. Positions handled here are UTF-8 byte offsets; PieceOf converts a start offset to
 * CP932.
 */
#include "plugins/regexp/regexp_operations.h"

#include <cstdint>

#include "plugins/regexp/mapped_text.h"
#include "plugins/regexp/substitution_template.h"

namespace nax {
namespace {

using Search = CompiledPattern::Search;
// Offset given to a group that took no part in the match.
constexpr size_t kUnset = std::string_view::npos;

// Steps past the code point starting at pos by skipping UTF-8 continuation bytes (10xxxxxx).
size_t NextCodePoint(std::string_view utf8, size_t pos) {
  ++pos;
  while (pos < utf8.size() && (static_cast<uint8_t>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  return pos;
}

TextPiece PieceOf(const MappedText& text, const GroupSpan& span) {
  // An unset group gives empty text at npos, which tells it apart from an empty group that did
  // match.
  if (!span.IsSet()) return {{}, kUnset};
  return {std::string(text.OriginalSpan(span.start, span.end)), text.ToCp932(span.start)};
}

// Walks the matches from the start as Perl's m//g and s///g do: after an empty match the
// next one may not be empty at the same place, so the walk always moves on.
template <typename Visit>
Outcome ForEachMatch(CompiledPattern& pattern, const MappedText& text, bool global, Visit visit,
                     std::string* error) {
  const std::string& utf8 = text.Utf8();
  std::vector<GroupSpan> groups;
  size_t offset = 0;
  Search search = Search::kAnywhere;
  bool found = false;
  // The bound includes the end of the text, so an empty match can still be found there.
  while (offset <= utf8.size()) {
    Outcome outcome = pattern.Find(utf8, offset, search, groups, error);
    if (outcome == Outcome::kFailed) return outcome;
    if (outcome == Outcome::kNoMatch) {
      // When no non-empty match starts where the last empty one was, the walk moves one code point
      // on; for x* over "ab" this gives empty matches at 0, 1 and 2, then stops at the end.
      if (search == Search::kAnywhere || offset >= utf8.size()) break;
      offset = NextCodePoint(utf8, offset);
      search = Search::kAnywhere;
      continue;
    }
    found = true;
    visit(groups);
    if (!global) break;
    // An empty match makes the next search, at the same offset, demand a non-empty match there.
    search = groups[0].start == groups[0].end ? Search::kNonEmptyHere : Search::kAnywhere;
    offset = groups[0].end;
  }
  return found ? Outcome::kMatched : Outcome::kNoMatch;
}

}  // namespace

Outcome MatchText(CompiledPattern& pattern, const MappedText& text, bool global,
                  std::vector<TextPiece>& pieces, std::string* error) {
  pieces.clear();
  auto visit = [&](const std::vector<GroupSpan>& groups) {
    for (const GroupSpan& span : groups) pieces.push_back(PieceOf(text, span));
  };
  return ForEachMatch(pattern, text, global, visit, error);
}

// A separator must end beyond the start of the field it closes, so an empty match never
// splits off an empty field at the start and empty separators fall between characters.
Outcome SplitText(CompiledPattern& pattern, const MappedText& text, int limit,
                  std::vector<TextPiece>& pieces, std::string* error) {
  pieces.clear();
  const std::string& utf8 = text.Utf8();
  std::vector<GroupSpan> groups;
  size_t fieldStart = 0;
  int separators = 0;
  // A positive limit allows limit - 1 separators: with 2, "a,b,c" split on "," gives "a" and
  // "b,c".
  while (fieldStart < utf8.size() && (limit <= 0 || separators + 1 < limit)) {
    Outcome outcome = pattern.Find(utf8, fieldStart, Search::kNotEmptyAtStart, groups, error);
    if (outcome == Outcome::kFailed) return outcome;
    // A separator ending at or before the field start could not advance the loop, so the split
    // stops.
    if (outcome == Outcome::kNoMatch || groups[0].end <= fieldStart) break;
    pieces.push_back(PieceOf(text, {fieldStart, groups[0].start}));
    ++separators;
    for (size_t i = 1; i < groups.size(); ++i) pieces.push_back(PieceOf(text, groups[i]));
    fieldStart = groups[0].end;
  }
  // A non-empty rest is always a field; an empty tail is kept only after some separator and with a
  // non-zero limit. So "a,b,," gives "a", "b" with limit 0 (the empty piece is popped) but "a",
  // "b", "", "" with -1. An empty text gives no pieces.
  if (fieldStart < utf8.size() || (!pieces.empty() && limit != 0)) {
    pieces.push_back(PieceOf(text, {fieldStart, utf8.size()}));
  } else if (limit == 0) {
    while (!pieces.empty() && pieces.back().text.empty()) pieces.pop_back();
  }
  return Outcome::kMatched;
}

Outcome SubstituteMatches(CompiledPattern& pattern, const MappedText& text,
                          const SubstitutionTemplate& replacement, bool global, std::string& out,
                          std::string* error) {
  out.clear();
  // UTF-8 offset up to which the text has already been copied out as original bytes.
  size_t copied = 0;
  std::vector<std::string_view> groupTexts;
  auto visit = [&](const std::vector<GroupSpan>& groups) {
    out += text.OriginalSpan(copied, groups[0].start);
    groupTexts.clear();
    for (const GroupSpan& span : groups) {
      // An unset group expands to nothing.
      groupTexts.push_back(span.IsSet() ? text.OriginalSpan(span.start, span.end) : "");
    }
    replacement.AppendExpansion(groupTexts, out);
    copied = groups[0].end;
  };
  Outcome outcome = ForEachMatch(pattern, text, global, visit, error);
  // The tail after the last match is copied even when the walk failed; the expression object then
  // clears the result in Finish.
  out += text.OriginalSpan(copied, text.Utf8().size());
  return outcome;
}

}  // namespace nax
