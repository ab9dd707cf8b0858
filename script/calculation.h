// The variables of one interpreter and the evaluator of the expressions its commands get.
// Three stores: shared (seen by both interpreters, kept in the system data), global, and
// local (variables of one routine depth). A name is looked up in the local store at the
// current depth, then the global store, then the shared one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "script/expression_tokenizer.h"
#include "script/objects/value.h"
#include "script/prepared_texts.h"
#include "script/script_error_reporter.h"
#include "script/value_array.h"
#include "script/value_stack.h"
#include "script/value_store.h"
#include "script/variable_reference.h"

namespace nax {

class ErrorLog;
class MemoryStream;
class ObjectCallbacks;

enum class StoreId : int { kShared = 1, kGlobal = 2, kLocal = 3 };

class TNaxCalculation {
 public:
  // Errors go to `log` while reporting is on.
  explicit TNaxCalculation(ErrorLog& log);
  TNaxCalculation(const TNaxCalculation&) = delete;
  TNaxCalculation& operator=(const TNaxCalculation&) = delete;

  // ---- Set-up ----
  // Object callbacks of this evaluator's own stores.
  void SetObjectCallbacks(ObjectCallbacks* callbacks);
  // Uses another evaluator's store in place of this one's own (the system interpreter gets
  // the game interpreter's shared store); null goes back to the own store.
  void ReplaceStore(StoreId id, TValue* store);
  TValue& Store(StoreId id);
  const TValue& Store(StoreId id) const;

  // Whether evaluation and variable errors are reported (on by default).
  void SetReporting(bool on) { reporter_.SetReporting(on); }
  bool Reporting() const { return reporter_.Reporting(); }
  ScriptErrorReporter& Reporter() { return reporter_; }

  // ---- Expressions ----
  // Evaluates at routine depth `scope`. A failure is reported and gives an error value;
  // an empty expression gives 0 with an empty text.
  ScriptValue Evaluate(std::string_view expression, int32_t scope);
  // One operand without operators: a quoted literal, a number, a parenthesised
  // expression or a variable element, with an optional leading "+", "-" or "^".
  ScriptValue ResolveToken(std::string_view token, int32_t scope);

  // ---- Variables by name (lookup order local, global, shared) ----
  // Writes an element; the name may carry indices.
  bool Assign(std::string_view name, int32_t scope, const ScriptValue& value);
  bool AssignInt(std::string_view name, int32_t scope, int32_t value) {
    return Assign(name, scope, ScriptValue::Integer(value));
  }
  // Declares "name" or "name[s1,...,s4]" (sizes are expressions). Shared and global
  // variables get scope 0; the owner scope that names owned objects is `scope`. False when
  // the name exists in that store at that scope, or the sizes are malformed or too large
  // (reported).
  bool Declare(std::string_view nameWithSizes, std::string_view typeName, StoreId store,
               ElementKind kind, int32_t scope, bool reference, int16_t flags);
  // Removes a deletable variable (its owned objects are released); false when there is no
  // such variable or it may not be deleted. Nothing is reported.
  bool Delete(std::string_view name, int32_t scope);
  // Empties every element (owned objects are made anew). Honours the write lock unless
  // `ignoreLock`.
  bool ClearArray(std::string_view name, int32_t scope, bool ignoreLock);
  // The variable the name finds (indices in the name are ignored), or null.
  TValueData* FindVariable(std::string_view name, int32_t scope);
  bool Exists(std::string_view name, int32_t scope) { return FindVariable(name, scope); }

  // ---- Direct element access in one store (system and result variables) ----
  // Not found: "undeclared" error. With `ignoreFlags` the access flags do not apply.
  bool ReadElement(StoreId store, std::string_view name, int32_t scope, int64_t index,
                   ScriptValue& value, bool ignoreFlags);
  bool WriteElement(StoreId store, std::string_view name, int32_t scope, int64_t index,
                    const ScriptValue& value, bool ignoreFlags);
  bool WriteInteger(StoreId store, std::string_view name, int32_t scope, int64_t index,
                    int32_t value, bool ignoreFlags) {
    return WriteElement(store, name, scope, index, ScriptValue::Integer(value), ignoreFlags);
  }
  bool WriteString(StoreId store, std::string_view name, int32_t scope, int64_t index,
                   std::string text, bool ignoreFlags) {
    return WriteElement(store, name, scope, index, ScriptValue::String(std::move(text)),
                        ignoreFlags);
  }
  bool WriteObjectName(StoreId store, std::string_view name, int32_t scope, int64_t index,
                       std::string objectName, bool ignoreFlags) {
    return WriteElement(store, name, scope, index, ScriptValue::Object(std::move(objectName)),
                        ignoreFlags);
  }

  // ---- Lifetimes and persistence ----
  // Removes every local variable whose scope is greater than `depth`.
  void DropScopesAbove(int32_t depth) { Store(StoreId::kLocal).DropScopesAbove(depth); }
  void ClearStore(StoreId id) { Store(id).Clear(); }
  void SaveStore(StoreId id, MemoryStream& stream) const { Store(id).Save(stream); }
  bool LoadStore(StoreId id, MemoryStream& stream) { return Store(id).Load(stream); }

 private:
  struct Located {
    TValue* store = nullptr;
    TValueData* variable = nullptr;
  };
  Located Locate(std::string_view name, int32_t scope);
  TValueData* FindInStore(StoreId store, std::string_view name, int32_t scope);
  // The variable a reference names, remembered in the form while the stores keep their
  // variables; null for a form that is no reference.
  TValueData* LocateReferenced(const OperandForm& form, int32_t scope);

  struct PreparedExpression {
    enum class Shape { kEmpty, kOperand, kTokens };
    Shape shape = Shape::kEmpty;
    std::string operandText;  // kOperand: the trimmed text
    OperandForm operand;
    TokenizedExpression tokenized;  // kTokens: postfix order when cutting found no error
  };
  static PreparedExpression PrepareExpression(std::string_view text);
  ScriptValue EvaluateOperand(const PreparedExpression& prepared, int32_t scope);
  ScriptValue EvaluateTokens(const TokenizedExpression& tokenized, int32_t scope);
  ScriptValue RunPostfix(const std::vector<ExpressionToken>& postfix, int32_t scope);
  void Resolve(TValueStack::Entry& entry, int32_t scope);
  void ApplyAssignment(TValueStack::Entry& left, TValueStack::Entry& right, int32_t scope);
  void ResolveOperand(const OperandForm& form, std::string_view token, int32_t scope,
                      ScriptValue& value);
  void ReadVariable(const OperandForm& form, std::string_view token, int32_t scope,
                    ScriptValue& value);
  bool WriteVariable(const OperandForm& form, std::string_view referenceText, int32_t scope,
                     const ScriptValue& value);
  // The element index of the reference's bracket items, or nothing when it has more than
  // four of them. Most references have none: that case stays inline.
  std::optional<int64_t> ElementIndex(const TValueData& variable,
                                      const VariableReference& reference, int32_t scope) {
    if (reference.bracketItems.empty()) return 0;
    return EvaluatedIndex(variable, reference, scope);
  }
  std::optional<int64_t> EvaluatedIndex(const TValueData& variable,
                                        const VariableReference& reference, int32_t scope);
  bool ReadChecked(TValueData& variable, int64_t index, std::string_view name, ScriptValue& value,
                   bool ignoreFlags);
  bool WriteChecked(TValueData& variable, int64_t index, std::string_view name,
                    const ScriptValue& value, bool ignoreFlags);

  ScriptErrorReporter reporter_;
  // What each expression text was found to be, by the text.
  PreparedTexts<PreparedExpression> expressions_;
  std::array<TValue, 3> ownStores_;
  std::array<TValue*, 3> stores_;
  // The value stacks of the evaluations under way, one per nesting level, kept between
  // runs. A deque, so a deeper level added meanwhile never moves a shallower one in use.
  std::deque<std::vector<TValueStack::Entry>> stacks_;
  int nesting_ = 0;       // nested evaluations under way
  int evaluations_ = 0;   // evaluations since the outermost one began
  bool refused_ = false;  // the outermost evaluation ran out of depth or work
};

}  // namespace nax
