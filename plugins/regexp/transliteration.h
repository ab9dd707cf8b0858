// Perl's tr over Shift-JIS characters: a pair is one character, ranges such as "ぁ-ん"
// run over Unicode code points, and untouched characters keep their original bytes.
// Flags: c complements the search list, d deletes found characters that have no
// counterpart, s squeezes runs that became the same character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nax {

class Transliteration {
 public:
  // The lists are CP932 with the escapes \n, \r, \t, \\ and \- (a literal "-"); a "-"
  // between two characters makes a range. A range that runs backwards is an error.
  static std::optional<Transliteration> Build(std::string_view searchList,
                                              std::string_view replacementList,
                                              std::string_view flags, std::string* error);

  // Appends the translated `text` to `out`; returns how many characters were found.
  size_t Apply(std::string_view text, std::string& out) const;

 private:
  struct Range {
    char32_t first;
    char32_t last;
    std::string bytes;  // the CP932 spelling of a single character written in the list
    size_t Size() const { return size_t(last - first) + 1; }
  };
  using RangeList = std::vector<Range>;

  static std::optional<RangeList> ParseList(std::string_view list, std::string* error);
  std::optional<size_t> SearchIndex(char32_t code) const;
  std::optional<size_t> FoundIndex(char32_t code) const;
  size_t CountSearchBelow(char32_t code) const;
  // The replacement character at `index` and its CP932 spelling.
  std::pair<char32_t, std::string> ReplacementAt(size_t index) const;

  RangeList search_;
  RangeList replacement_;
  std::vector<std::pair<char32_t, char32_t>> sortedSearch_;  // merged, for complements
  size_t replacementSize_ = 0;
  bool identity_ = false;  // no replacement list and no d: found characters stay
  bool complement_ = false;
  bool deleteUnmatched_ = false;
  bool squeeze_ = false;
};

}  // namespace nax
