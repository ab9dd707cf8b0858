// The replacement part of a substitution, kept in CP932 and expanded per match with the
// original bytes of the match's groups: $1, ${1}, \1 name group 1; $&, $0 and \0 the whole
// match; \n, \r, \t are control characters and a backslash before any other character
// keeps that character. A group the match does not have expands to nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax {

class SubstitutionTemplate {
 public:
  explicit SubstitutionTemplate(std::string_view cp932);

  // `groups[i]` is the original text of group i, the whole match first.
  void AppendExpansion(const std::vector<std::string_view>& groups, std::string& out) const;

 private:
  struct Token {
    std::string literal;
    int group = -1;  // -1: the token is its literal text
  };

  void AddLiteral(std::string_view text);
  void AddGroup(int group) { tokens_.push_back({{}, group}); }
  size_t ParseDollar(std::string_view text, size_t pos);
  size_t ParseBackslash(std::string_view text, size_t pos);

  std::vector<Token> tokens_;
};

}  // namespace nax
