/*
 * Splits a Perl-style expression into kind, pattern, optional second part and flags.
 * ParseExpression skips leading blanks and picks the operator from the table, or a bare "/" match.
 * It then takes the opening delimiter and reads the pattern up to its partner. It reads a second
 * part only for s and tr, and finally checks the remaining letters against the operator's allowed
 * flags. ExpressionScanner keeps one position over the text and advances in text::CharLength
 * steps. Any failure sets the caller's error string once and returns nullopt up the chain.
 */
#include "plugins/regexp/expression_syntax.h"

#include "text/sjis.h"

namespace nax {
namespace {

// allowedFlags lists the letters TakeFlags accepts after this operator.
struct Operator {
  std::string_view name;
  ExpressionKind kind;
  std::string_view allowedFlags;
};

// Longest names first, so that "split" is not read as "s" with a delimiter.
constexpr Operator kOperators[] = {
    {"split", ExpressionKind::kSplit, "gimsx"},
    {"tr", ExpressionKind::kTranslate, "cds"},
    {"m", ExpressionKind::kMatch, "gimsx"},
    {"s", ExpressionKind::kSubstitute, "gimsx"},
};
// Chosen when the text starts directly with "/"; its empty name consumes nothing.
constexpr Operator kBareMatch = {"", ExpressionKind::kMatch, "gimsx"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWordByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Reads an expression left to right, one Shift-JIS character at a time.
class ExpressionScanner {
 public:
  ExpressionScanner(std::string_view text, std::string* error) : text_(text), error_(error) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::string_view PeekChar() const { return text_.substr(pos_, text::CharLength(text_, pos_)); }

  // The opening delimiter of a part, after optional blanks.
  std::optional<std::string_view> TakeDelimiter() {
    SkipBlanks();
    std::string_view delimiter = PeekChar();
    // A letter, digit or "_" cannot delimit, and blanks were already skipped, so "m x" fails;
    // running out of text also fails. A multibyte character may delimit.
    if (delimiter.empty() || (delimiter.size() == 1 && IsWordByte(delimiter[0]))) {
      return Fail("expression has no delimiter");
    }
    pos_ += delimiter.size();
    return delimiter;
  }

  // The text up to the closing partner of `open`, which is consumed.
  std::optional<std::string> TakePart(std::string_view open) {
    std::string_view close = ClosingPartner(open);
    // Only bracket pairs nest: for "s{a{b}c}{d}" the inner braces raise and lower depth, so the
    // pattern is "a{b}c".
    bool nests = close != open;
    int depth = 0;
    std::string part;
    while (pos_ < text_.size()) {
      std::string_view c = PeekChar();
      pos_ += c.size();
      // A backslash and the character after it are copied together without checks, so "\/" does
      // not close a "/…/" part; when the delimiter itself is a backslash, nothing escapes.
      if (c == "\\" && open != "\\" && pos_ < text_.size()) {
        std::string_view escaped = PeekChar();
        pos_ += escaped.size();
        part.append(c).append(escaped);
        continue;
      }
      if (c == close && depth == 0) return part;
      if (nests && c == open) ++depth;
      if (nests && c == close) --depth;
      part.append(c);
    }
    return Fail("expression is not terminated");
  }

  // A part that follows a first one: with bracket delimiters it opens afresh.
  std::optional<std::string> TakeSecondPart(std::string_view firstOpen) {
    // A plain delimiter is shared between the parts, as in "s/a/b/". After a bracket, a fresh
    // opening delimiter is read after optional blanks, and it may differ, as in "s{a} /b/".
    if (ClosingPartner(firstOpen) == firstOpen) return TakePart(firstOpen);
    auto open = TakeDelimiter();
    if (!open) return std::nullopt;
    return TakePart(*open);
  }

  std::optional<std::string> TakeFlags(std::string_view allowed) {
    // All remaining text is flags. Only trailing blanks are trimmed, so "m/a/ g" fails on the
    // blank. Repeated letters such as "gg" pass.
    std::string_view flags = text_.substr(pos_);
    while (!flags.empty() && IsBlank(flags.back())) flags.remove_suffix(1);
    for (char flag : flags) {
      if (allowed.find(flag) == std::string_view::npos) {
        return Fail("unknown flag '" + std::string(1, flag) + "'");
      }
    }
    return std::string(flags);
  }

  // Returning nullopt_t lets callers return the result directly as any optional type.
  std::nullopt_t Fail(const std::string& message) {
    if (error_) *error_ = message;
    return std::nullopt;
  }

 private:
  static std::string_view ClosingPartner(std::string_view open) {
    if (open == "(") return ")";
    if (open == "[") return "]";
    if (open == "{") return "}";
    if (open == "<") return ">";
    // Any other character, multibyte ones included, closes itself.
    return open;
  }

  std::string_view text_;
  std::string* error_;
  size_t pos_ = 0;
};

const Operator* TakeOperator(ExpressionScanner& scanner) {
  // Peeks without consuming, so that TakeDelimiter still reads the "/" as the delimiter.
  if (scanner.PeekChar() == "/") return &kBareMatch;
  for (const Operator& op : kOperators) {
    // TakeWord matches case-sensitively and checks no word boundary. The table order matters here:
    // "split/x/" is tried as split before "s", which would then fail on "p" as a delimiter.
    if (scanner.TakeWord(op.name)) return &op;
  }
  return nullptr;
}

}  // namespace

std::optional<ParsedExpression> ParseExpression(std::string_view expression, std::string* error) {
  ExpressionScanner scanner(expression, error);
  scanner.SkipBlanks();
  const Operator* op = TakeOperator(scanner);
  if (!op) return scanner.Fail("expression must begin with m, s, tr, split or a delimiter");
  auto open = scanner.TakeDelimiter();
  if (!open) return std::nullopt;
  ParsedExpression parsed;
  parsed.kind = op->kind;
  auto pattern = scanner.TakePart(*open);
  if (!pattern) return std::nullopt;
  parsed.pattern = std::move(*pattern);
  // m and split stop after the pattern, so "m/a/b/" leaves "b/" to TakeFlags and fails on 'b'.
  if (parsed.kind == ExpressionKind::kSubstitute || parsed.kind == ExpressionKind::kTranslate) {
    auto replacement = scanner.TakeSecondPart(*open);
    if (!replacement) return std::nullopt;
    parsed.replacement = std::move(*replacement);
  }
  auto flags = scanner.TakeFlags(op->allowedFlags);
  if (!flags) return std::nullopt;
  parsed.flags = std::move(*flags);
  return parsed;
}

}  // namespace nax
