// The game's text replacements applied to every line the reader enters (outside raw
// labels): plain replacements ignoring case, and regular-expression prefixing,
// substitution and split-and-join. Kept sorted by the length of the search text, longest
// first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

class TBRegExp;

enum ReplacementKind : int32_t {
  kReplacePlain = 0,           // every occurrence of from becomes to, ignoring case
  kReplacePrefixOnMatch = 1,   // when the expression from matches, to goes in front
  kReplaceSubstitute = 2,      // the substitution expression from
  kReplaceSplitJoin = 3,       // split by the expression from, each piece prefixed with to
  kReplaceSubstituteAlso = 4,  // the same substitution as kind 2
};

struct ReplacementEntry {
  std::string from;
  std::string to;
  int32_t kind = kReplacePlain;
};

class ReplacementTable {
 public:
  // Split-and-join asks for at most this many pieces.
  static constexpr int kSplitLimit = 32;

  // Replaces the entry with the same search text (ignoring case) or appends a new one.
  void Set(std::string from, std::string to, int32_t kind);
  bool Remove(std::string_view from);
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  // Whether an entry is of an expression kind (1-4), whose result depends on the
  // expression object as well as on the text.
  bool HasExpressions() const;
  const std::vector<ReplacementEntry>& Entries() const { return entries_; }

  // Runs every entry with a search text over `text`, in table order. Without `regexp` the
  // expression kinds do nothing.
  std::string Apply(std::string text, TBRegExp* regexp) const;

 private:
  std::vector<ReplacementEntry> entries_;
};

// Every occurrence of `from` (on character boundaries, ignoring case) replaced by `to`.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to);

}  // namespace nax
