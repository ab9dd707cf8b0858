// One compiled PCRE2 expression in UTF mode over the UTF-8 form of a CP932 text, and the
// one search the facility builds on: the next match from an offset, with the spans of
// the whole match and of every group. Searches are bounded so that a runaway expression
// fails instead of stalling the engine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

class MappedText;

// UTF-8 offsets of a group in the searched text; both npos when the group took no part.
struct GroupSpan {
  size_t start = std::string_view::npos;
  size_t end = std::string_view::npos;

  bool IsSet() const { return start != std::string_view::npos; }
};

class CompiledPattern {
 public:
  enum class Search {
    kAnywhere,         // the first match at or after the offset
    kNotEmptyAtStart,  // the same, but an empty match at the offset itself does not count
    kNonEmptyHere,     // only a non-empty match that starts at the offset
  };
  enum class Outcome { kMatched, kNoMatch, kFailed };

  // `flags` are the expression's letters; i, m, s and x set the options Perl gives them,
  // other letters are the caller's. Returns null and sets `error` (with the offset in
  // the CP932 pattern) when the pattern does not compile.
  static std::unique_ptr<CompiledPattern> Compile(const MappedText& pattern, std::string_view flags,
                                                  std::string* error);
  ~CompiledPattern();
  CompiledPattern(const CompiledPattern&) = delete;
  CompiledPattern& operator=(const CompiledPattern&) = delete;

  // Parenthesised groups, not counting the whole match.
  int GroupCount() const { return groupCount_; }

  // On kMatched, `groups` holds GroupCount() + 1 spans, the whole match first.
  Outcome Find(std::string_view utf8, size_t offset, Search search, std::vector<GroupSpan>& groups,
               std::string* error);

 private:
  struct Handles;
  explicit CompiledPattern(std::unique_ptr<Handles> handles);

  std::unique_ptr<Handles> handles_;
  int groupCount_ = 0;
};

}  // namespace nax
