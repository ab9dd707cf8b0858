// The Perl-style expression forms the regular-expression facility understands, taken
// apart on Shift-JIS characters: match "m/…/" or "/…/", "split/…/", substitution
// "s/…/…/" and transliteration "tr/…/…/", each followed by its flag letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nax {

enum class ExpressionKind { kMatch, kSplit, kSubstitute, kTranslate };

struct ParsedExpression {
  ExpressionKind kind = ExpressionKind::kMatch;
  std::string pattern;      // the regular expression, or the search list of tr (CP932)
  std::string replacement;  // the replacement template of s, the replacement list of tr
  std::string flags;

  bool HasFlag(char flag) const { return flags.find(flag) != std::string::npos; }
};

// Any character but a letter, digit, "_" or blank may delimit. "(", "[", "{" and "<" close
// with their partners and nest inside the part they open; the second part of s and tr then
// opens with a delimiter of its own ("s{a}{b}"). A backslash keeps the next character
// inside the part; the backslash stays in the text for the part's own escapes. Flags:
// g i m s x after m, split and s (g has no effect on split), c d s after tr.
// Returns nothing and sets `error` when the expression is malformed.
std::optional<ParsedExpression> ParseExpression(std::string_view expression, std::string* error);

}  // namespace nax
