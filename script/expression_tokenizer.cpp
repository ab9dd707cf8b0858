/*
 * Splits an expression into operand and operator tokens, then orders them for evaluation.
 * Tokenizer walks the text character by character and keeps two-byte characters, quoted spans and
 * bracketed groups inside one operand. A sign at the start of an operand stays part of it, and
 * "++" or "--" after an operand is recorded as an increment instead of a token. ToPostfix then
 * reorders the tokens with a precedence stack.
 */
#include "script/expression_tokenizer.h"

#include <string_view>

#include "text/sjis.h"

namespace nax {
namespace {

struct OperatorSpelling {
  std::string_view spelling;
  Operator op;
};

// Only these pairs are read as one operator; any other two operator characters in a row
// are an operator followed by a signed operand ("a*-1") or a malformed expression.
constexpr OperatorSpelling kTwoCharacterOperators[] = {
    {"==", Operator::kEqual},      {"!=", Operator::kNotEqual},  {"<<", Operator::kShiftLeft},
    {">>", Operator::kShiftRight}, {"<=", Operator::kLessEqual}, {">=", Operator::kGreaterEqual},
    {"&&", Operator::kLogicalAnd}, {"||", Operator::kLogicalOr},
};

constexpr OperatorSpelling kOneCharacterOperators[] = {
    {"*", Operator::kMultiply}, {"/", Operator::kDivide},   {"%", Operator::kRemainder},
    {"+", Operator::kAdd},      {"-", Operator::kSubtract}, {"|", Operator::kBitOr},
    {"&", Operator::kBitAnd},   {"^", Operator::kBitXor},   {"<", Operator::kLess},
    {">", Operator::kGreater},  {"=", Operator::kAssign},
};

template <size_t N>
const OperatorSpelling* FindSpelling(const OperatorSpelling (&table)[N], std::string_view text) {
  for (const OperatorSpelling& entry : table) {
    if (entry.spelling == text) return &entry;
  }
  return nullptr;
}

// At the start of an operand these characters belong to it rather than acting as operators, so
// "a*-1" keeps "-1" as one operand.
bool IsSign(char c) { return c == '+' || c == '-' || c == '^'; }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  TokenizedExpression Run() {
    while (pos_ < text_.size()) Step();
    FlushOperand();
    // The error is set when a bracket or quote is left open, but the tokens gathered so far are
    // still returned.
    if (nesting_ != 0 || quoted_) result_.error = TokenizedExpression::Error::kUnbalanced;
    return std::move(result_);
  }

 private:
  void Step() {
    // Two-byte characters are taken first and whole, so a trail byte that equals a quote, bracket
    // or operator character is never read as one.
    if (text::CharLength(text_, pos_) == 2) {
      TakeIntoOperand(2);
      return;
    }
    char c = text_[pos_];
    if (c == '"') {
      // The quote toggles the quoted state and still falls through into the operand text.
      quoted_ = !quoted_;
    } else if (quoted_) {
      // every character of a quoted span belongs to the operand
    } else if (c == '(' || c == '[') {
      // Brackets are kept in the operand too; nesting only counts them, so operators and spaces
      // inside stay part of the operand.
      ++nesting_;
    } else if (c == ')' || c == ']') {
      --nesting_;
    } else if (nesting_ == 0 && static_cast<uint8_t>(c) < '!') {
      ++pos_;
      return;
    } else if (nesting_ == 0 && IsOperatorChar(c) && !(current_.empty() && IsSign(c))) {
      TakeOperator();
      return;
    }
    TakeIntoOperand(1);
  }

  void TakeIntoOperand(size_t length) {
    current_.append(text_.substr(pos_, length));
    pos_ += length;
  }

  void TakeOperator() {
    // At the end of the text the pair holds a single character, so only a one-character operator
    // can match.
    std::string_view pair = text_.substr(pos_, 2);
    // The increment records the operand gathered so far, but that operand is not flushed here and
    // still becomes a token later.
    if (pair == "++" || pair == "--") {
      // The operand stays where it is: the rest of the expression sees the new value.
      result_.increments.push_back({current_, pair == "++" ? 1 : -1});
      pos_ += 2;
      return;
    }
    const OperatorSpelling* spelling = FindSpelling(kTwoCharacterOperators, pair);
    if (!spelling) spelling = FindSpelling(kOneCharacterOperators, pair.substr(0, 1));
    // An unmatched character such as a lone '!' sets the error, is skipped, and tokenizing goes
    // on.
    if (!spelling) {
      result_.error = TokenizedExpression::Error::kUnknownOperator;
      ++pos_;
      return;
    }
    FlushOperand();
    result_.tokens.push_back({true, spelling->op, {}, {}});
    pos_ += spelling->spelling.size();
  }

  void FlushOperand() {
    if (current_.empty()) return;
    OperandForm form = ReadOperandForm(current_);
    // Operand tokens carry kAdd only because the field must hold some operator; it is not read for
    // operands.
    result_.tokens.push_back({false, Operator::kAdd, std::move(current_), std::move(form)});
    current_.clear();
  }

  std::string_view text_;
  size_t pos_ = 0;
  int nesting_ = 0;
  bool quoted_ = false;
  std::string current_;
  TokenizedExpression result_;
};

}  // namespace

// A lower level binds tighter. All comparisons share one level, and so do the three bit operators.
int PrecedenceLevel(Operator op) {
  switch (op) {
    case Operator::kMultiply:
    case Operator::kDivide:
    case Operator::kRemainder:
      return 1;
    case Operator::kAdd:
    case Operator::kSubtract:
      return 2;
    case Operator::kShiftLeft:
    case Operator::kShiftRight:
      return 3;
    case Operator::kBitOr:
    case Operator::kBitAnd:
    case Operator::kBitXor:
      return 4;
    case Operator::kEqual:
    case Operator::kNotEqual:
    case Operator::kLessEqual:
    case Operator::kGreaterEqual:
    case Operator::kGreater:
    case Operator::kLess:
      return 5;
    case Operator::kLogicalAnd:
    case Operator::kLogicalOr:
      return 6;
    case Operator::kAssign:
      return 7;
  }
  return 7;
}

bool IsOperatorChar(char c) {
  switch (c) {
    case '!':
    case '%':
    case '&':
    case '*':
    case '+':
    case '-':
    case '/':
    case '<':
    case '=':
    case '>':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

bool IsSingleOperand(std::string_view text) {
  // An empty text counts as a single operand.
  if (text.empty()) return true;
  const size_t last = text.size() - 1;
  // The last character is never checked, so a one-character text such as "-" or a text ending in
  // an operator still counts as a single operand.
  for (size_t pos = 0; pos < last; pos = text::NextChar(text, pos)) {
    if (text::CharLength(text, pos) == 2) continue;
    char c = text[pos];
    if (IsOperatorChar(c) || c == '(' || c == ')') return false;
  }
  return true;
}

TokenizedExpression TokenizeExpression(std::string_view text) { return Tokenizer(text).Run(); }

std::vector<ExpressionToken> ToPostfix(std::vector<ExpressionToken> tokens) {
  std::vector<ExpressionToken> output;
  std::vector<ExpressionToken> pending;
  output.reserve(tokens.size());
  for (ExpressionToken& token : tokens) {
    if (!token.isOperator) {
      output.push_back(std::move(token));
      continue;
    }
    const int level = PrecedenceLevel(token.op);
    // Popping on equal levels makes operators of one level group from the left, so "a-b-c" becomes
    // a b - c -. In "1+2*3", the "*" binds tighter and stays above "+", giving 1 2 3 * +.
    while (!pending.empty() && PrecedenceLevel(pending.back().op) <= level) {
      output.push_back(std::move(pending.back()));
      pending.pop_back();
    }
    pending.push_back(std::move(token));
  }
  while (!pending.empty()) {
    output.push_back(std::move(pending.back()));
    pending.pop_back();
  }
  return output;
}

}  // namespace nax
