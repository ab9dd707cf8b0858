// The engine's regular-expression facility over CP932 texts: Perl-style match, split,
// substitution and transliteration (see plugins/expression_syntax.h for the forms),
// matched by PCRE2 in UTF mode on each text's UTF-8 form. Every piece is cut from the
// original CP932 bytes and every offset counts CP932 bytes, so a match never splits a
// Shift-JIS pair and unmappable bytes come back as they went in.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/regexp/expression_syntax.h"

namespace nax {

// Raised by Piece() on a bad index or before any successful operation, and, when
// SetRaiseErrors(true), by a failing operation and by Count() before any success.
class EBRegExpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A piece of the searched text: its original bytes and where they start in CP932 bytes
// (npos for a group that took no part in the match).
struct TextPiece {
  std::string text;
  size_t offset;
};

class TBRegExp {
 public:
  TBRegExp();
  ~TBRegExp();
  TBRegExp(const TBRegExp&) = delete;
  TBRegExp& operator=(const TBRegExp&) = delete;

  // "m/…/" (or "/…/"): true on a match; the pieces are the whole match and each group.
  // With g every match adds its whole text and its groups, in order. A "split/…/"
  // expression gives the pieces Split would give without a limit.
  bool Match(std::string_view expression, std::string_view text);
  // "m/…/", "/…/" or "split/…/" as Perl's split: at most `limit` fields when positive,
  // trailing empty pieces dropped when 0, kept when negative; the groups of each separator
  // are pieces between the fields. True unless the expression fails (an empty text gives
  // no pieces).
  bool Split(std::string_view expression, std::string_view text, int limit);
  // "s/…/…/" or "tr/…/…/": true when something was found; Result() is then the new text.
  bool Substitute(std::string_view expression, std::string_view text);

  // Pieces of the last successful operation (0 before any, or after a failed one).
  int Count() const;
  const std::string& Piece(int index) const;
  // Where piece `index` starts in the text, in CP932 bytes; npos for a group that took no
  // part in the match.
  size_t PieceOffset(int index) const;
  const std::string& Result() const { return result_; }

  // The last operation's error (malformed expression, compile error, search limit),
  // empty when it had none. A failed match is not an error.
  const std::string& ErrorMessage() const { return error_; }
  // Off by default: errors then make an operation return false silently.
  void SetRaiseErrors(bool raise) { raise_ = raise; }
  // How many times an expression was compiled; the same expression twice in a row is
  // compiled once.
  int CompileCount() const { return compileCount_; }

 private:
  struct Compiled;

  // The compiled form of `expression`, reused when it is the last one; null with error_
  // set when it does not compile or is not one of `accepted`.
  Compiled* Prepare(std::string_view expression, std::initializer_list<ExpressionKind> accepted);
  bool Finish(bool succeeded);
  const TextPiece& CheckedPiece(int index) const;

  std::unique_ptr<Compiled> compiled_;
  bool hasResults_ = false;
  std::vector<TextPiece> pieces_;
  std::string result_;
  std::string error_;
  bool raise_ = false;
  int compileCount_ = 0;
};

// The engine's helpers over the one expression object: all pieces of a match (empty
// when it fails), the pieces of a split (empty on failure), and the substituted text (the
// text unchanged when the expression fails or finds nothing). They raise only what the
// object raises.
std::vector<std::string> RegExpMatches(TBRegExp& regexp, std::string_view expression,
                                       std::string_view text);
std::vector<std::string> RegExpSplit(TBRegExp& regexp, std::string_view expression,
                                     std::string_view text, int limit);
std::string RegExpSubstitute(TBRegExp& regexp, std::string_view expression, std::string_view text);

}  // namespace nax
