// What an operand of an expression is, decided once when the expression is first read: a
// loop that runs the same expression again neither re-reads its number literals nor
// re-parses its variable references, and finds a variable again only when the variable
// stores changed since it last looked.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/objects/value.h"
#include "script/variable_reference.h"

namespace nax {

class TValueData;

struct OperandForm {
  enum class Kind : uint8_t {
    kOther,     // signed, parenthesised or malformed: resolved from its text each time
    kLiteral,   // a quoted text or a number literal
    kVariable,  // a variable element, possibly with indices
  };

  // The last variable the reference found, and what the search depended on: the routine
  // depth, and the stores' latest change (TValue::LatestChange) at the time.
  struct Lookup {
    int32_t scope = 0;
    uint64_t change = 0;
    TValueData* variable = nullptr;  // null: nothing remembered
  };

  Kind kind = Kind::kOther;
  ScriptValue literal;
  VariableReference reference;
  mutable Lookup lookup;
};

// The form of one operand token (surrounding blanks ignored).
OperandForm ReadOperandForm(std::string_view token);
// The text read as a variable reference whatever it starts with; kOther when its brackets
// are malformed.
OperandForm VariableForm(std::string_view text);

}  // namespace nax
