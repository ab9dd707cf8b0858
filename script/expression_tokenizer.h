// Cuts an expression into operands and operators and orders them for evaluation. Brackets,
// parentheses and quoted spans stay inside one operand; Shift-JIS pairs are never syntax.
// Increments and decrements are collected here so the evaluator can run them before it
// evaluates the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/operand_form.h"

namespace nax {

enum class Operator : uint8_t {
  kMultiply,
  kDivide,
  kRemainder,
  kAdd,
  kSubtract,
  kShiftLeft,
  kShiftRight,
  kBitOr,
  kBitAnd,
  kBitXor,
  kEqual,
  kNotEqual,
  kLessEqual,
  kGreaterEqual,
  kGreater,
  kLess,
  kLogicalAnd,
  kLogicalOr,
  kAssign,
};

// 1 binds tightest, 7 loosest; operators of one level associate to the left.
int PrecedenceLevel(Operator op);

struct ExpressionToken {
  bool isOperator = false;
  Operator op = Operator::kAdd;
  std::string operand;
  OperandForm form;  // of the operand, read when the token is cut
};

// An increment ("++") or decrement ("--") written after an operand.
struct Increment {
  std::string operand;
  int delta = 1;
};

struct TokenizedExpression {
  enum class Error { kNone, kUnbalanced, kUnknownOperator };
  std::vector<ExpressionToken> tokens;
  std::vector<Increment> increments;  // in the order they were written
  Error error = Error::kNone;
};

// ! % & * + - / < = > ^ |
bool IsOperatorChar(char c);

// True when no operator character and no parenthesis stands before the text's last
// character: such a text is one operand and needs no tokenizing.
bool IsSingleOperand(std::string_view text);

TokenizedExpression TokenizeExpression(std::string_view text);

// The tokens in postfix order. Malformed sequences (two operators in a row, an operator at
// either end) are passed through and show up when the postfix run runs out of operands.
std::vector<ExpressionToken> ToPostfix(std::vector<ExpressionToken> tokens);

}  // namespace nax
