/*
 * Runs Perl-style expressions through one cached compiled form and keeps the last operation's
 * pieces, new text and error. Each of Match, Split and Substitute first calls Prepare. Prepare
 * clears the previous results, reuses or rebuilds the Compiled expression and checks its kind. The
 * work then goes to the search functions or to the transliteration, and ends in Finish, which
 * records success, empties the results of a failure and throws when errors are raised. Count,
 * Piece and PieceOffset read only what that last call left, and the free helpers copy it out.
 */
#include "plugins/regexp/regexp.h"

#include <algorithm>
#include <optional>

#include "plugins/regexp/mapped_text.h"
#include "plugins/regexp/pcre_pattern.h"
#include "plugins/regexp/regexp_operations.h"
#include "plugins/regexp/substitution_template.h"
#include "plugins/regexp/transliteration.h"

namespace nax {
namespace {

// Spells an expression kind for the "is not allowed here" message built in Prepare.
std::string_view KindName(ExpressionKind kind) {
  switch (kind) {
    case ExpressionKind::kMatch:
      return "m//";
    case ExpressionKind::kSplit:
      return "split//";
    case ExpressionKind::kSubstitute:
      return "s///";
    case ExpressionKind::kTranslate:
      return "tr///";
  }
  return "";
}

}  // namespace

// One parsed expression and what it needs to run: a tr expression fills only transliteration, an s
// expression fills pattern and replacement, and m and split fill only pattern.
struct TBRegExp::Compiled {
  std::string expression;
  ParsedExpression parsed;
  std::unique_ptr<CompiledPattern> pattern;         // m, split and s
  std::optional<SubstitutionTemplate> replacement;  // s
  std::optional<Transliteration> transliteration;   // tr

  // The pattern is compiled from the UTF-8 mapping of its CP932 source; false means error holds
  // the reason and the caller discards this object.
  bool Build(std::string* error) {
    if (parsed.kind == ExpressionKind::kTranslate) {
      transliteration =
          Transliteration::Build(parsed.pattern, parsed.replacement, parsed.flags, error);
      return transliteration.has_value();
    }
    MappedText patternText(parsed.pattern);
    pattern = CompiledPattern::Compile(patternText, parsed.flags, error);
    if (parsed.kind == ExpressionKind::kSubstitute) replacement.emplace(parsed.replacement);
    return pattern != nullptr;
  }
};

TBRegExp::TBRegExp() = default;
TBRegExp::~TBRegExp() = default;

TBRegExp::Compiled* TBRegExp::Prepare(std::string_view expression,
                                      std::initializer_list<ExpressionKind> accepted) {
  hasResults_ = false;
  pieces_.clear();
  result_.clear();
  error_.clear();
  // The cache key is the exact expression text, so any change to it, even in spacing, recompiles.
  if (!compiled_ || compiled_->expression != expression) {
    // Dropped before compiling so a failing expression leaves no stale cache and is tried again on
    // the next call; the counter counts these attempts, failed ones included.
    compiled_.reset();
    ++compileCount_;
    auto parsed = ParseExpression(expression, &error_);
    if (!parsed) return nullptr;
    auto compiled = std::make_unique<Compiled>();
    compiled->expression = expression;
    compiled->parsed = std::move(*parsed);
    if (!compiled->Build(&error_)) return nullptr;
    compiled_ = std::move(compiled);
  }
  ExpressionKind kind = compiled_->parsed.kind;
  // The kind is checked after caching, so an expression refused here stays compiled for a method
  // that accepts it.
  if (std::find(accepted.begin(), accepted.end(), kind) == accepted.end()) {
    error_ = std::string(KindName(kind)) + " is not allowed here";
    return nullptr;
  }
  return compiled_.get();
}

bool TBRegExp::Finish(bool succeeded) {
  hasResults_ = succeeded;
  if (!succeeded) {
    pieces_.clear();
    result_.clear();
  }
  // A plain no-match leaves error_ empty and never throws; an error set by Prepare or by the
  // search throws when raising is on.
  if (raise_ && !error_.empty()) throw EBRegExpError(error_);
  return succeeded;
}

bool TBRegExp::Match(std::string_view expression, std::string_view text) {
  Compiled* compiled = Prepare(expression, {ExpressionKind::kMatch, ExpressionKind::kSplit});
  if (!compiled) return Finish(false);
  MappedText mapped(text);
  // A split expression given to Match splits with limit 0, so trailing empty pieces are dropped.
  Outcome outcome =
      compiled->parsed.kind == ExpressionKind::kSplit
          ? SplitText(*compiled->pattern, mapped, 0, pieces_, &error_)
          : MatchText(*compiled->pattern, mapped, compiled->parsed.HasFlag('g'), pieces_, &error_);
  return Finish(outcome == Outcome::kMatched);
}

bool TBRegExp::Split(std::string_view expression, std::string_view text, int limit) {
  Compiled* compiled = Prepare(expression, {ExpressionKind::kMatch, ExpressionKind::kSplit});
  if (!compiled) return Finish(false);
  MappedText mapped(text);
  return Finish(SplitText(*compiled->pattern, mapped, limit, pieces_, &error_) ==
                Outcome::kMatched);
}

bool TBRegExp::Substitute(std::string_view expression, std::string_view text) {
  Compiled* compiled =
      Prepare(expression, {ExpressionKind::kSubstitute, ExpressionKind::kTranslate});
  if (!compiled) return Finish(false);
  if (compiled->transliteration) {
    // Prepare emptied result_, so Apply's appends form the whole new text; finding no character
    // counts as failure and Finish clears it.
    return Finish(compiled->transliteration->Apply(text, result_) > 0);
  }
  MappedText mapped(text);
  Outcome outcome = SubstituteMatches(*compiled->pattern, mapped, *compiled->replacement,
                                      compiled->parsed.HasFlag('g'), result_, &error_);
  return Finish(outcome == Outcome::kMatched);
}

int TBRegExp::Count() const {
  // Without raising, the count after a failure is 0 because Finish emptied pieces_.
  if (!hasResults_ && raise_) throw EBRegExpError("no count now");
  return static_cast<int>(pieces_.size());
}

const TextPiece& TBRegExp::CheckedPiece(int index) const {
  // Unlike Count, this throws whatever SetRaiseErrors says.
  if (!hasResults_) throw EBRegExpError("no strings now");
  if (index < 0 || static_cast<size_t>(index) >= pieces_.size()) {
    throw EBRegExpError("index out of range");
  }
  return pieces_[index];
}

const std::string& TBRegExp::Piece(int index) const { return CheckedPiece(index).text; }

size_t TBRegExp::PieceOffset(int index) const { return CheckedPiece(index).offset; }

std::vector<std::string> RegExpMatches(TBRegExp& regexp, std::string_view expression,
                                       std::string_view text) {
  std::vector<std::string> pieces;
  if (!regexp.Match(expression, text)) return pieces;
  for (int i = 0; i < regexp.Count(); ++i) pieces.push_back(regexp.Piece(i));
  return pieces;
}

std::vector<std::string> RegExpSplit(TBRegExp& regexp, std::string_view expression,
                                     std::string_view text, int limit) {
  std::vector<std::string> pieces;
  if (!regexp.Split(expression, text, limit)) return pieces;
  for (int i = 0; i < regexp.Count(); ++i) pieces.push_back(regexp.Piece(i));
  return pieces;
}

std::string RegExpSubstitute(TBRegExp& regexp, std::string_view expression, std::string_view text) {
  // Both a failing expression and one that found nothing give back the input text.
  if (!regexp.Substitute(expression, text)) return std::string(text);
  return regexp.Result();
}

}  // namespace nax
