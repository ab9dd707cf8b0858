#include "script/operand_form.h"

#include "text/splitter.h"

namespace nax {

namespace {

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '$' || c == '+' || c == '-'; }

// The text up to the next double quote; "'''" inside stands for a double quote.
ScriptValue StringLiteral(std::string_view token) {
  std::string_view content = token.substr(1);
  content = content.substr(0, content.find('"'));
  std::string text;
  for (size_t pos = 0; pos < content.size();) {
    if (content.substr(pos, 3) == "'''") {
      text += '"';
      pos += 3;
    } else {
      text += content[pos++];
    }
  }
  return ScriptValue::String(std::move(text));
}

}  // namespace

// The same reading, in the same order, as resolving the token from its text.
OperandForm ReadOperandForm(std::string_view token) {
  token = text::Trim(token);
  OperandForm form;
  if (token.empty()) return form;
  if (token[0] == '"') {
    form.kind = OperandForm::Kind::kLiteral;
    form.literal = StringLiteral(token);
    return form;
  }
  if (StartsNumber(token[0])) {
    if (auto number = ReadNumberLiteral(token)) {
      form.kind = OperandForm::Kind::kLiteral;
      form.literal = {ValueKind::kInteger, *number, std::string(token)};
      return form;
    }
  }
  const char first = token[0];
  if (first == '+' || first == '-' || first == '^' || first == '(') return form;
  return VariableForm(token);
}

OperandForm VariableForm(std::string_view text) {
  OperandForm form;
  if (auto reference = ParseVariableReference(text)) {
    form.kind = OperandForm::Kind::kVariable;
    form.reference = std::move(*reference);
  }
  return form;
}

}  // namespace nax
