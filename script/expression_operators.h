// The rules of the binary operators over two resolved operands. Integer arithmetic wraps
// at 32 bits; division and remainder by zero give 0. Assignment needs the variable stores
// and is the evaluator's own.
#pragma once

#include "script/expression_tokenizer.h"
#include "script/objects/value.h"

namespace nax {

// Neither operand may be a token. The result takes the left operand's place (the postfix run
// keeps it there, so no value is moved). An error operand gives an error result.
void ApplyOperator(Operator op, ScriptValue& left, const ScriptValue& right);

}  // namespace nax
