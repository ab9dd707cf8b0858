/*
 * Applies one binary operator to two evaluated values and leaves the result in the left one.
 * Integer arithmetic goes through uint32_t, so it wraps instead of overflowing. Addition and "&"
 * act on both readings, integer and text, at once. Comparisons choose integer or case-insensitive
 * text order by the left operand's kind, and the logical operators require two integers.
 */
#include "script/expression_operators.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/sjis.h"

namespace nax {
namespace {

// Arithmetic through the unsigned type wraps by definition, so INT32_MAX + 1 gives INT32_MIN.
uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }
int32_t FromBits(uint32_t bits) { return static_cast<int32_t>(bits); }

// Truncates toward zero. The one quotient that does not fit, INT32_MIN / -1, wraps to
// INT32_MIN (and its remainder is 0) instead of trapping.
int32_t Divide(int32_t left, int32_t right) {
  if (right == 0) return 0;
  // Negation is done unsigned, so 7 / -1 gives -7 and INT32_MIN / -1 gives INT32_MIN.
  if (right == -1) return FromBits(0u - Bits(left));
  return left / right;
}

int32_t Remainder(int32_t left, int32_t right) {
  // Any x % -1 is 0, so answering directly gives the right result and avoids INT32_MIN % -1.
  if (right == 0 || right == -1) return 0;
  return left % right;
}

int32_t IntegerResult(Operator op, int32_t l, int32_t r) {
  switch (op) {
    case Operator::kSubtract:
      return FromBits(Bits(l) - Bits(r));
    case Operator::kMultiply:
      return FromBits(Bits(l) * Bits(r));
    case Operator::kBitOr:
      return l | r;
    case Operator::kBitXor:
      return l ^ r;
    case Operator::kDivide:
      return Divide(l, r);
    case Operator::kRemainder:
      return Remainder(l, r);
    case Operator::kShiftLeft:
      // The shift count keeps only its low five bits, so a shift by 33 acts as a shift by 1.
      return FromBits(Bits(l) << (r & 31));
    case Operator::kShiftRight:
      // The right shift is logical on the bits, so -8 >> 1 gives 2147483644, not -4.
      return FromBits(Bits(l) >> (r & 31));
    default:
      return 0;
  }
}

bool Compare(Operator op, const ScriptValue& left, const ScriptValue& right) {
  int order = 0;
  // Only the left operand's kind picks the reading; the right one is read the same way whatever
  // its own kind.
  if (left.kind == ValueKind::kInteger) {
    order = left.integer < right.integer ? -1 : (left.integer > right.integer ? 1 : 0);
  } else {
    // Texts are compared ignoring case, so "abc" == "ABC" gives 1.
    order = text::CompareIgnoringCase(left.text, right.text);
  }
  switch (op) {
    case Operator::kEqual:
      return order == 0;
    case Operator::kNotEqual:
      return order != 0;
    case Operator::kLess:
      return order < 0;
    case Operator::kGreater:
      return order > 0;
    case Operator::kLessEqual:
      return order <= 0;
    case Operator::kGreaterEqual:
      return order >= 0;
    default:
      return false;
  }
}

// Only an integer of exactly 1 is true.
void Logical(Operator op, ScriptValue& left, const ScriptValue& right) {
  if (left.kind != ValueKind::kInteger || right.kind != ValueKind::kInteger) {
    left = ScriptValue::Error();
    return;
  }
  // Any other integer, 0 and 2 alike, is false.
  bool l = left.integer == 1;
  bool r = right.integer == 1;
  left.SetInteger(op == Operator::kLogicalAnd ? (l && r) : (l || r));
}

}  // namespace

void ApplyOperator(Operator op, ScriptValue& left, const ScriptValue& right) {
  if (left.IsError() || right.IsError()) {
    left = ScriptValue::Error();
    return;
  }
  const bool joins = op == Operator::kAdd || op == Operator::kBitAnd;
  // Rejects a join whose text would pass kMaxTextBytes. The min keeps the subtraction from going
  // below zero, so a left text already at the limit only accepts an empty right text.
  if (joins && right.text.size() > kMaxTextBytes - std::min(left.text.size(), kMaxTextBytes)) {
    left = ScriptValue::Error();  // a doubling loop would otherwise exhaust memory
    return;
  }
  switch (op) {
    // Both readings carry on: the integers combine and the texts concatenate, so "+" joins
    // strings and an integer sum also carries the joined texts.
    case Operator::kAdd:
      left.integer = FromBits(Bits(left.integer) + Bits(right.integer));
      left.text += right.text;
      return;
    case Operator::kBitAnd:
      left.integer &= right.integer;
      left.text += right.text;
      return;
    case Operator::kEqual:
    case Operator::kNotEqual:
    case Operator::kLess:
    case Operator::kGreater:
    case Operator::kLessEqual:
    case Operator::kGreaterEqual:
      left.SetInteger(Compare(op, left, right) ? 1 : 0);
      return;
    case Operator::kLogicalAnd:
    case Operator::kLogicalOr:
      Logical(op, left, right);
      return;
    case Operator::kAssign:
      // An assignment reaching this function gives an error rather than a value.
      left = ScriptValue::Error();
      return;
    default:
      left.SetInteger(IntegerResult(op, left.integer, right.integer));
      return;
  }
}

}  // namespace nax
