/*
 * Applies the reader's text replacements to a line. The table keeps its entries sorted longest
 * search text first, and Apply passes the text through each entry in that order, so a longer
 * pattern acts before a shorter one that overlaps it. Plain entries go through ReplaceIgnoringCase
 * and need no expression object. The expression kinds go through TBRegExp, and when any of them is
 * present Apply appends "\r\n" before the pass and removes every "\r\n" afterwards.
 */
#include "script/replacement_table.h"

#include <algorithm>

#include "plugins/regexp/regexp.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Removes each "\r\n" pair anywhere in the text, not only the appended one; a lone "\r" or "\n"
// stays.
std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, 2) == kLineBreak) {
      pos += 2;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

std::string ApplyEntry(const ReplacementEntry& entry, std::string text, TBRegExp* regexp) {
  // Plain entries run even when no expression object is given.
  if (entry.kind == kReplacePlain) return ReplaceIgnoringCase(text, entry.from, entry.to);
  if (!regexp) return text;
  switch (entry.kind) {
    case kReplacePrefixOnMatch:
      // When the expression matches, to is put in front: with to "> ", "abc" becomes "> abc".
      return regexp->Match(entry.from, text) ? entry.to + text : text;
    case kReplaceSubstitute:
    case kReplaceSubstituteAlso:
      return RegExpSubstitute(*regexp, entry.from, text);
    case kReplaceSplitJoin: {
      std::vector<std::string> pieces =
          RegExpSplit(*regexp, entry.from, text, ReplacementTable::kSplitLimit);
      if (pieces.empty()) return text;
      std::string joined;
      // to goes before every piece, including the first: pieces "a" and "b" with to "-" give
      // "-a-b".
      for (const std::string& piece : pieces) joined += entry.to + piece;
      return joined;
    }
    default:
      return text;
  }
}

}  // namespace

std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to) {
  // An empty needle would match at every position without ever advancing.
  if (from.empty()) return std::string(text);
  // Folding keeps every byte where it is, so positions in the folded text are positions in
  // the text; one pass keeps long texts with many matches linear.
  const std::string haystack = text::ToLower(text);
  const std::string needle = text::ToLower(from);
  std::string out;
  size_t copied = 0;
  size_t pos = 0;
  while (pos + needle.size() <= haystack.size()) {
    if (haystack.compare(pos, needle.size(), needle) != 0) {
      // Steps one whole character, so a match never starts on a trail byte.
      pos = text::NextChar(haystack, pos);
      continue;
    }
    // Copies from the unfolded text, so the case outside matches is kept.
    out.append(text.substr(copied, pos - copied)).append(to);
    // Scanning resumes after the match, so matches never overlap: "aaa" with "aa" replaced by "b"
    // gives "ba".
    copied = pos + needle.size();
    while (pos < copied) pos = text::NextChar(haystack, pos);
  }
  return out.append(text.substr(std::min(copied, text.size())));
}

void ReplacementTable::Set(std::string from, std::string to, int32_t kind) {
  for (ReplacementEntry& entry : entries_) {
    // An existing entry keeps its stored search text and its place; its length, and with it the
    // sort order, is unchanged.
    if (text::EqualsIgnoringCase(entry.from, from)) {
      entry.to = std::move(to);
      entry.kind = kind;
      return;
    }
  }
  entries_.push_back({std::move(from), std::move(to), kind});
  // Stable, so entries of one length keep the order they were added in.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const ReplacementEntry& a, const ReplacementEntry& b) {
                     // Descending length. Because Set allows only one entry per case-folded search
                     // text, Remove has at most one entry to erase.
                     return a.from.size() > b.from.size();
                   });
}

bool ReplacementTable::Remove(std::string_view from) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ReplacementEntry& entry) {
    return text::EqualsIgnoringCase(entry.from, from);
  });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

bool ReplacementTable::HasExpressions() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const ReplacementEntry& e) { return e.kind > 0; });
}

std::string ReplacementTable::Apply(std::string text, TBRegExp* regexp) const {
  if (entries_.empty()) return text;
  const bool anyExpression = HasExpressions();
  // Gives the expressions a line break at the end of the text to match against.
  if (anyExpression) text += kLineBreak;
  for (const ReplacementEntry& entry : entries_) {
    // Entries with an empty search text are stored but skipped here.
    if (!entry.from.empty()) text = ApplyEntry(entry, std::move(text), regexp);
  }
  return anyExpression ? RemoveLineBreaks(text) : text;
}

}  // namespace nax
