/*
 * Evaluates script expressions and reads, writes, declares and removes variables across the three
 * stores. Evaluate caches what each expression text is (empty, one operand, or postfix tokens),
 * then resolves operands or runs the postfix tokens on a value stack kept per nesting level.
 * Operands reach variables through a lookup cached in the operand's form, which stays valid only
 * while the scope and the stores' change counter are unchanged. Nested evaluation (brackets,
 * parentheses, increments) recurses into Evaluate, which counts depth and work from the outermost
 * call and refuses with one report when either limit is passed.
 */
#include "script/calculation.h"

#include "script/expression_operators.h"
#include "script/expression_tokenizer.h"
#include "script/variable_reference.h"
#include "text/encoding.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

// Parenthesised operands, index lists and increments evaluate recursively. Deeper nesting
// than this is refused instead of exhausting the machine stack, and so is an expression
// that needs more nested evaluations than this (increments inside indices double the work
// at every level).
constexpr int kMaxNesting = 64;
// Counted from the outermost Evaluate and reset when a new outermost evaluation begins.
constexpr int kMaxEvaluations = 4096;

// The error messages below are the first part of a report; most callers pass the variable name as
// the subject.
const std::string& UndefinedVariable() { return "未定義の変数："_sj; }
const std::string& UndeclaredVariable() { return "変数が宣言されていません:"_sj; }
const std::string& ReadLocked() { return "変数に読み込みロックがかかっています:"_sj; }
const std::string& WriteLocked() { return "変数に書き込みロックがかかっています:"_sj; }
const std::string& ReadOutOfRange() { return "範囲外の配列を読み込もうとしました:"_sj; }
const std::string& WriteOutOfRange() { return "範囲外の配列に書き込もうとしました:"_sj; }
const std::string& TextTooLong() { return "文字列が長すぎます:"_sj; }
const std::string& Unbalanced() { return "カッコが正しく閉じられていません"_sj; }
const std::string& Malformed() { return "計算式が間違っています。"_sj; }
const std::string& ErrorResult() { return "計算中エラーが発生しました。"_sj; }
const std::string& ErrorOperand() { return "計算中エラーが発生しました"_sj; }
const std::string& BadDeclaration() { return "配列の宣言が間違っています:"_sj; }

// StoreId values start at 1, so kShared, kGlobal and kLocal map to slots 0, 1 and 2.
size_t StoreSlot(StoreId id) { return static_cast<size_t>(id) - 1; }

bool IsSign(char c) { return c == '+' || c == '-' || c == '^'; }

// "-" negates and "^" inverts an integer (wrapping); strings are left as they are.
void ApplySign(char sign, ScriptValue& value) {
  if (value.kind != ValueKind::kInteger || sign == '+') return;
  // Done on the unsigned bits so that overflow wraps: "-" on -2147483648 gives -2147483648 again,
  // and "^" on 0 gives -1.
  uint32_t bits = static_cast<uint32_t>(value.integer);
  bits = sign == '-' ? 0u - bits : ~bits;
  value.SetInteger(static_cast<int32_t>(bits));
}

// An assignment target: a variable name, possibly with indices, as written.
bool IsAssignableToken(std::string_view token) {
  if (token.empty()) return false;
  char first = token[0];
  // A quoted text, a parenthesised expression or a signed operand is a value, not a target; a
  // number literal is rejected next.
  if (first == '"' || first == '(' || IsSign(first)) return false;
  return !ReadNumberLiteral(token);
}

// Counts one nested evaluation for as long as it lives, so every return path of Evaluate undoes
// its increment.
class NestingGuard {
 public:
  explicit NestingGuard(int& nesting) : nesting_(nesting) { ++nesting_; }
  ~NestingGuard() { --nesting_; }
  // True only for the evaluation that no other evaluation encloses.
  bool Outermost() const { return nesting_ == 1; }
  bool TooDeep() const { return nesting_ > kMaxNesting; }

 private:
  int& nesting_;
};

}  // namespace

// reporter_ is declared before ownStores_, so it is built before the stores that are handed it.
TNaxCalculation::TNaxCalculation(ErrorLog& log)
    : reporter_(log),
      ownStores_{TValue(reporter_), TValue(reporter_), TValue(reporter_)},
      stores_{&ownStores_[0], &ownStores_[1], &ownStores_[2]} {}

void TNaxCalculation::SetObjectCallbacks(ObjectCallbacks* callbacks) {
  for (TValue& store : ownStores_) store.SetObjectCallbacks(callbacks);
}

void TNaxCalculation::ReplaceStore(StoreId id, TValue* store) {
  size_t slot = StoreSlot(id);
  // Null restores this evaluator's own store for that slot.
  stores_[slot] = store ? store : &ownStores_[slot];
  // Advances the change counter so that every lookup cached in an operand form is redone against
  // the new store.
  TValue::NoteChange();
}

TValue& TNaxCalculation::Store(StoreId id) { return *stores_[StoreSlot(id)]; }
const TValue& TNaxCalculation::Store(StoreId id) const { return *stores_[StoreSlot(id)]; }

// ---- Expressions ----

ScriptValue TNaxCalculation::Evaluate(std::string_view expression, int32_t scope) {
  NestingGuard guard(nesting_);
  if (guard.Outermost()) {
    evaluations_ = 0;
    refused_ = false;
  }
  // The work counter rises even for nested calls, so a shallow but very repetitive expression is
  // refused too. For example, the 65th nested call, or the 4097th call since the outermost began,
  // is refused.
  if (guard.TooDeep() || ++evaluations_ > kMaxEvaluations) {
    // Only the first refusal is reported; the enclosing evaluations that then fail with an error
    // value stay silent.
    if (!refused_) reporter_.Report(Malformed());
    refused_ = true;
    return ScriptValue::Error();
  }
  // The shape is worked out once per distinct text and reused on later evaluations of the same
  // text.
  const auto prepared = expressions_.Get(expression, PrepareExpression);
  switch (prepared->shape) {
    case PreparedExpression::Shape::kEmpty:
      return {ValueKind::kInteger, 0, {}};
    case PreparedExpression::Shape::kOperand:
      return EvaluateOperand(*prepared, scope);
    case PreparedExpression::Shape::kTokens:
      break;
  }
  return EvaluateTokens(prepared->tokenized, scope);
}

// What an expression's text is decided once: empty, one operand, or tokens in postfix order.
TNaxCalculation::PreparedExpression TNaxCalculation::PrepareExpression(std::string_view text) {
  PreparedExpression prepared;
  const std::string_view trimmed = text::Trim(text);
  if (trimmed.empty()) return prepared;
  // The untrimmed text is tested and tokenized, while the stored operand text is the trimmed one.
  if (IsSingleOperand(text)) {
    prepared.shape = PreparedExpression::Shape::kOperand;
    prepared.operandText = std::string(trimmed);
    prepared.operand = ReadOperandForm(trimmed);
    return prepared;
  }
  prepared.shape = PreparedExpression::Shape::kTokens;
  prepared.tokenized = TokenizeExpression(text);
  // On a cutting error the tokens are left unconverted; EvaluateTokens reports the error before
  // they would be run.
  if (prepared.tokenized.error == TokenizedExpression::Error::kNone) {
    prepared.tokenized.tokens = ToPostfix(std::move(prepared.tokenized.tokens));
  }
  return prepared;
}

ScriptValue TNaxCalculation::EvaluateOperand(const PreparedExpression& prepared, int32_t scope) {
  ScriptValue value;
  ResolveOperand(prepared.operand, prepared.operandText, scope, value);
  if (value.IsError()) reporter_.Report(ErrorOperand());
  return value;
}

ScriptValue TNaxCalculation::EvaluateTokens(const TokenizedExpression& tokenized, int32_t scope) {
  // Each increment runs first as its own assignment, for example operand "a[i]" with a positive
  // delta becomes "a[i]=a[i]+1". Each one is a nested evaluation and counts towards both limits.
  for (const Increment& increment : tokenized.increments) {
    const std::string& operand = increment.operand;
    Evaluate(operand + "=" + operand + (increment.delta > 0 ? "+1" : "-1"), scope);
  }
  switch (tokenized.error) {
    case TokenizedExpression::Error::kUnbalanced:
      reporter_.Report(Unbalanced());
      return ScriptValue::Error();
    case TokenizedExpression::Error::kUnknownOperator:
      reporter_.Report(Malformed());
      return ScriptValue::Error();
    case TokenizedExpression::Error::kNone:
      break;
  }
  return RunPostfix(tokenized.tokens, scope);
}

// Operands go on the stack unresolved, so an assignment still sees its target's name.
ScriptValue TNaxCalculation::RunPostfix(const std::vector<ExpressionToken>& postfix,
                                        int32_t scope) {
  // Each nesting level has its own stack storage, so an evaluation started by an operand in the
  // middle of a run does not overwrite the outer run's entries.
  const size_t level = static_cast<size_t>(nesting_);
  if (stacks_.size() <= level) stacks_.resize(level + 1);
  TValueStack stack(stacks_[level]);
  for (const ExpressionToken& token : postfix) {
    if (!token.isOperator) {
      stack.PushToken(token);
      continue;
    }
    // Too few operands stops the run; the size check below then reports it as malformed.
    if (!stack.HasOperands()) break;
    if (token.op == Operator::kAssign) {
      ApplyAssignment(stack.Left(), stack.Right(), scope);
    } else {
      // Both sides are read only now, once the operator is known not to be an assignment.
      Resolve(stack.Left(), scope);
      Resolve(stack.Right(), scope);
      ApplyOperator(token.op, stack.Left().value, stack.Right().value);
    }
    // The result was written into the left entry, which stays as the operator's result.
    stack.DropRight();
  }
  // A well-formed expression leaves exactly one entry, for example "1 2" leaves two and is
  // malformed.
  if (stack.Underflowed() || stack.Size() != 1) {
    reporter_.Report(Malformed());
    return ScriptValue::Error();
  }
  Resolve(stack.Top(), scope);
  ScriptValue result = std::move(stack.Top().value);
  if (result.IsError()) reporter_.Report(ErrorResult());
  return result;
}

// The value is read into the entry itself: no value is moved on the way.
void TNaxCalculation::Resolve(TValueStack::Entry& entry, int32_t scope) {
  // A null token means the entry already holds its value.
  if (!entry.token) return;
  ResolveOperand(entry.token->form, entry.token->operand, scope, entry.value);
  // Marks the entry as resolved so that a second Resolve leaves its value alone.
  entry.token = nullptr;
}

ScriptValue TNaxCalculation::ResolveToken(std::string_view token, int32_t scope) {
  ScriptValue value;
  ResolveOperand(ReadOperandForm(token), token, scope, value);
  return value;
}

void TNaxCalculation::ResolveOperand(const OperandForm& form, std::string_view token, int32_t scope,
                                     ScriptValue& value) {
  switch (form.kind) {
    case OperandForm::Kind::kLiteral:
      value = form.literal;
      return;
    case OperandForm::Kind::kVariable:
      ReadVariable(form, token, scope, value);
      return;
    case OperandForm::Kind::kOther:
      break;
  }
  // Other forms are taken apart here: an optional sign, then either a parenthesised expression or
  // a variable reference. For example, "-(a+1)" with a equal to 2 evaluates "a+1" to 3 and negates
  // it to -3.
  token = text::Trim(token);
  char sign = '+';
  std::string_view body = token;
  if (!body.empty() && IsSign(body[0])) {
    sign = body[0];
    body.remove_prefix(1);
  }
  if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
    value = Evaluate(body.substr(1, body.size() - 2), scope);
  } else {
    // The whole token, sign included, is kept for the error message.
    ReadVariable(VariableForm(body), token, scope, value);
  }
  ApplySign(sign, value);
}

// The result takes the target's place.
void TNaxCalculation::ApplyAssignment(TValueStack::Entry& left, TValueStack::Entry& right,
                                      int32_t scope) {
  // A reference read when its expression was cut is assignable; anything else is asked.
  const bool assignable = left.token && (left.token->form.kind == OperandForm::Kind::kVariable ||
                                         IsAssignableToken(left.token->operand));
  // A non-assignable left side gives an error value without the right side being read.
  if (!assignable) {
    left.value = ScriptValue::Error();
    return;
  }
  Resolve(right, scope);
  // An error on the right side is not written, and the assignment itself then gives an error.
  const bool written = !right.value.IsError() &&
                       WriteVariable(left.token->form, left.token->operand, scope, right.value);
  if (written) {
    // A successful assignment gives 1 as its value.
    left.value.SetInteger(1);
  } else {
    left.value = ScriptValue::Error();
  }
}

// ---- Variables by name ----

TValueData* TNaxCalculation::FindInStore(StoreId store, std::string_view name, int32_t scope) {
  // Only local variables are kept per scope; global and shared ones are declared at scope 0.
  return Store(store).Find(name, store == StoreId::kLocal ? scope : 0);
}

TNaxCalculation::Located TNaxCalculation::Locate(std::string_view name, int32_t scope) {
  // The first store that holds the name wins, so a local variable hides a global or shared one of
  // the same name.
  for (StoreId id : {StoreId::kLocal, StoreId::kGlobal, StoreId::kShared}) {
    if (TValueData* variable = FindInStore(id, name, scope)) return {&Store(id), variable};
  }
  return {};
}

TValueData* TNaxCalculation::LocateReferenced(const OperandForm& form, int32_t scope) {
  if (form.kind != OperandForm::Kind::kVariable) return nullptr;
  const uint64_t change = TValue::LatestChange();
  OperandForm::Lookup& lookup = form.lookup;
  // The cached variable is reused only for the same scope and an unchanged store counter; a name
  // not found is looked up again on every use.
  if (lookup.variable && lookup.scope == scope && lookup.change == change) return lookup.variable;
  lookup = {scope, change, Locate(form.reference.name, scope).variable};
  return lookup.variable;
}

TValueData* TNaxCalculation::FindVariable(std::string_view name, int32_t scope) {
  auto reference = ParseVariableReference(name);
  return reference ? Locate(reference->name, scope).variable : nullptr;
}

std::optional<int64_t> TNaxCalculation::EvaluatedIndex(const TValueData& variable,
                                                       const VariableReference& reference,
                                                       int32_t scope) {
  std::vector<int32_t> indices;
  for (const std::string& item : reference.bracketItems) {
    // An empty item counts as index 0, and each item is evaluated at the caller's scope and taken
    // as an integer.
    indices.push_back(item.empty() ? 0 : Evaluate(item, scope).integer);
  }
  return LinearIndex(variable.Array().Dimensions(), indices);
}

bool TNaxCalculation::ReadChecked(TValueData& variable, int64_t index, std::string_view name,
                                  ScriptValue& value, bool ignoreFlags) {
  // The lock is checked before the range, so a locked variable reports the lock even for a bad
  // index.
  if (!ignoreFlags && !variable.Readable()) {
    reporter_.Report(ReadLocked(), name);
    return false;
  }
  if (index < 0 || !variable.Array().Read(static_cast<size_t>(index), value)) {
    reporter_.Report(ReadOutOfRange(), name);
    return false;
  }
  return true;
}

bool TNaxCalculation::WriteChecked(TValueData& variable, int64_t index, std::string_view name,
                                   const ScriptValue& value, bool ignoreFlags) {
  if (!ignoreFlags && !variable.Writable()) {
    reporter_.Report(WriteLocked(), name);
    return false;
  }
  // The length limit is not applied when the array holds integers.
  if (value.text.size() > kMaxTextBytes && variable.Array().Kind() != ElementKind::kInteger) {
    reporter_.Report(TextTooLong(), name);
    return false;
  }
  if (index < 0 || !variable.Array().Write(static_cast<size_t>(index), value)) {
    reporter_.Report(WriteOutOfRange(), name);
    return false;
  }
  return true;
}

void TNaxCalculation::ReadVariable(const OperandForm& form, std::string_view token, int32_t scope,
                                   ScriptValue& value) {
  TValueData* variable = LocateReferenced(form, scope);
  if (!variable) {
    reporter_.Report(UndefinedVariable(), text::Trim(token));
    value = ScriptValue::Error();
    return;
  }
  auto index = ElementIndex(*variable, form.reference, scope);
  // An index that could not be computed becomes -1 and is reported as out of range.
  if (!ReadChecked(*variable, index.value_or(-1), form.reference.name, value, false)) {
    value = ScriptValue::Error();
  }
}

bool TNaxCalculation::WriteVariable(const OperandForm& form, std::string_view referenceText,
                                    int32_t scope, const ScriptValue& value) {
  // A target is read as a reference whatever it starts with.
  if (form.kind != OperandForm::Kind::kVariable) {
    const OperandForm reference = VariableForm(referenceText);
    if (reference.kind == OperandForm::Kind::kVariable) {
      return WriteVariable(reference, referenceText, scope, value);
    }
    reporter_.Report(UndefinedVariable(), referenceText);
    return false;
  }
  TValueData* variable = LocateReferenced(form, scope);
  if (!variable) {
    reporter_.Report(UndefinedVariable(), form.reference.name);
    return false;
  }
  auto index = ElementIndex(*variable, form.reference, scope);
  return WriteChecked(*variable, index.value_or(-1), form.reference.name, value, false);
}

bool TNaxCalculation::Assign(std::string_view name, int32_t scope, const ScriptValue& value) {
  return WriteVariable(VariableForm(name), name, scope, value);
}

bool TNaxCalculation::Declare(std::string_view nameWithSizes, std::string_view typeName,
                              StoreId store, ElementKind kind, int32_t scope, bool reference,
                              int16_t flags) {
  auto parsed = ParseVariableReference(nameWithSizes);
  // The name must parse, must not be empty and must have at most kMaxDimensions sizes.
  if (!parsed || parsed->name.empty() || parsed->bracketItems.size() > kMaxDimensions) {
    reporter_.Report(BadDeclaration(), nameWithSizes);
    return false;
  }
  std::vector<int32_t> sizes;
  for (const std::string& item : parsed->bracketItems) {
    // An empty size counts as 1, so "a[]" declares one element.
    sizes.push_back(item.empty() ? 1 : Evaluate(item, scope).integer);
  }
  ArrayDimensions dimensions = DimensionsFromSizes(sizes);
  // Sizes whose element count is not acceptable for this kind are refused as a bad declaration.
  if (!ElementCount(dimensions, kind)) {
    reporter_.Report(BadDeclaration(), nameWithSizes);
    return false;
  }
  TValue::Declaration declaration;
  declaration.name = parsed->name;
  declaration.kind = kind;
  declaration.typeName = std::string(typeName);
  declaration.scope = store == StoreId::kLocal ? scope : 0;
  declaration.ownerScope = scope;
  declaration.reference = reference;
  declaration.flags = flags;
  declaration.dimensions = dimensions;
  // The store gives null when it refuses, for example a name already declared there at that scope.
  return Store(store).Declare(declaration) != nullptr;
}

bool TNaxCalculation::Delete(std::string_view name, int32_t scope) {
  auto reference = ParseVariableReference(name);
  // Failures here report nothing; only the false result tells the caller.
  if (!reference) return false;
  Located located = Locate(reference->name, scope);
  if (!located.variable || !located.variable->Deletable()) return false;
  located.store->Remove(located.variable);
  return true;
}

bool TNaxCalculation::ClearArray(std::string_view name, int32_t scope, bool ignoreLock) {
  TValueData* variable = FindVariable(name, scope);
  if (!variable) {
    reporter_.Report(UndefinedVariable(), name);
    return false;
  }
  if (!ignoreLock && !variable->Writable()) {
    reporter_.Report(WriteLocked(), name);
    return false;
  }
  // Runs only when the variable exists and its write lock is off or ignored.
  variable->Array().Reinitialise();
  return true;
}

// ---- Direct element access ----

bool TNaxCalculation::ReadElement(StoreId store, std::string_view name, int32_t scope,
                                  int64_t index, ScriptValue& value, bool ignoreFlags) {
  // Only the named store is searched; there is no fall-back to the other stores, and a miss
  // reports "undeclared".
  TValueData* variable = FindInStore(store, name, scope);
  if (!variable) {
    reporter_.Report(UndeclaredVariable(), name);
    return false;
  }
  return ReadChecked(*variable, index, name, value, ignoreFlags);
}

bool TNaxCalculation::WriteElement(StoreId store, std::string_view name, int32_t scope,
                                   int64_t index, const ScriptValue& value, bool ignoreFlags) {
  TValueData* variable = FindInStore(store, name, scope);
  if (!variable) {
    reporter_.Report(UndeclaredVariable(), name);
    return false;
  }
  return WriteChecked(*variable, index, name, value, ignoreFlags);
}

}  // namespace nax
