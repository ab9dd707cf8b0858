// The variable commands: declarations in the three stores, deleting and re-initialising,
// the existence and object-name queries, values across the two interpreters, swapping,
// evaluating for side effects, and the scope list of the current routine.
#include <array>

#include "script/general_command_table.h"
#include "script/interpreter.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// Access flags of declared variables: plain ones may be read, written and deleted; owned
// objects may not be written over.
constexpr int16_t kPlainVariableFlags = 255;
constexpr int16_t kOwnedObjectFlags = 253;

struct DeclaredKind {
  ElementKind kind;
  bool reference;
  int16_t flags;
};

// "int", "str" and "obj" (names of objects made elsewhere); any other type is an object
// type keyword whose objects the variable owns.
DeclaredKind KindOfType(std::string_view type) {
  if (type == "int") return {ElementKind::kInteger, false, kPlainVariableFlags};
  if (type == "str") return {ElementKind::kString, false, kPlainVariableFlags};
  if (type == "obj") return {ElementKind::kObject, true, kPlainVariableFlags};
  return {ElementKind::kObject, false, kOwnedObjectFlags};
}

void Declare(TNaxScript& script, const CommandPiece& line, StoreId store) {
  const std::string type = text::ToLower(line.Arg(1));
  const DeclaredKind declared = KindOfType(type);
  for (size_t i = 2; i <= WrittenArguments(line); ++i) {
    if (!Given(line, i)) continue;
    script.Calculation().Declare(line.Arg(i), type, store, declared.kind, script.Scope(),
                                 declared.reference, declared.flags);
  }
}

void DeclareLocal(TNaxScript& script, const CommandPiece& line) {
  Declare(script, line, StoreId::kLocal);
}
void DeclareGlobal(TNaxScript& script, const CommandPiece& line) {
  Declare(script, line, StoreId::kGlobal);
}
void DeclareShared(TNaxScript& script, const CommandPiece& line) {
  Declare(script, line, StoreId::kShared);
}

// Each non-empty argument from the first on.
template <typename Action>
void ForEachGiven(const CommandPiece& line, Action action) {
  for (size_t i = 1; i <= WrittenArguments(line); ++i) {
    if (Given(line, i)) action(line.Arg(i));
  }
}

void Delete(TNaxScript& script, const CommandPiece& line) {
  ForEachGiven(line,
               [&](const std::string& name) { script.Calculation().Delete(name, script.Scope()); });
}

// Honours the write lock, so the engine's own objects and constants stay as they are.
void Initialise(TNaxScript& script, const CommandPiece& line) {
  ForEachGiven(line, [&](const std::string& name) {
    script.Calculation().ClearArray(name, script.Scope(), false);
  });
}

void Calculate(TNaxScript& script, const CommandPiece& line) {
  ForEachGiven(line, [&](const std::string& expression) {
    if (script.Evaluate(expression).IsError()) {
      script.ScriptError("計算に失敗しました："_sj, expression);
    }
  });
}

// A name is taken as written; a quoted one is read as the text it quotes.
void VariableExists(TNaxScript& script, const CommandPiece& line) {
  const std::string name =
      line.Arg(1).starts_with('"') ? TextArgument(script, line, 1) : line.Arg(1);
  ReturnInteger(script, script.Calculation().Exists(name, script.Scope()) ? 1 : 0);
}

void FindObject(TNaxScript& script, const CommandPiece& line) {
  const std::string name = TextArgument(script, line, 1);
  TValueData* variable = script.Calculation().FindVariable(name, script.Scope());
  std::string objectName;
  if (variable && variable->Array().Kind() == ElementKind::kObject) {
    objectName = script.Calculation().ResolveToken(name, script.Scope()).text;
  }
  ReturnObject(script, std::move(objectName));
}

// A value evaluated in one interpreter and assigned in the other (the parent, or this one
// when it has none). A failed evaluation was reported and assigns nothing.
void CopyValue(TNaxScript& from, std::string_view expression, TNaxScript& to,
               std::string_view name) {
  const ScriptValue value = from.Evaluate(expression);
  if (!value.IsError()) to.Calculation().Assign(name, to.Scope(), value);
}

void GetFromParent(TNaxScript& script, const CommandPiece& line) {
  CopyValue(script.Root(), line.Arg(2), script, line.Arg(1));
}

void SetInParent(TNaxScript& script, const CommandPiece& line) {
  CopyValue(script, line.Arg(2), script.Root(), line.Arg(1));
}

void Swap(TNaxScript& script, const CommandPiece& line) {
  const std::string& first = line.Arg(1);
  const std::string& second = line.Arg(2);
  TNaxCalculation& calculation = script.Calculation();
  const int32_t scope = script.Scope();
  TValueData* a = calculation.FindVariable(first, scope);
  TValueData* b = calculation.FindVariable(second, scope);
  if (!a || !b) {
    script.Evaluate(a ? second : first);  // reports the unknown name
    return;
  }
  if (a->Array().Kind() != b->Array().Kind()) {
    script.ScriptError("型が異なります:"_sj, first);
    return;
  }
  const ScriptValue valueA = calculation.ResolveToken(first, scope);
  const ScriptValue valueB = calculation.ResolveToken(second, scope);
  if (valueA.IsError() || valueB.IsError()) return;
  if (a->Array().Kind() == ElementKind::kObject) {
    if (!script.SwapObjects(valueA.text, valueB.text)) {
      script.ScriptError("オブジェクトのスワップに失敗しました:"_sj, first + "/" + second);
    }
    return;
  }
  calculation.Assign(first, scope, valueB);
  calculation.Assign(second, scope, valueA);
}

void SetScope(TNaxScript& script, const CommandPiece& line) {
  std::array<std::string, TScriptRoutine::kObjectSlots> names;
  size_t count = 0;
  for (size_t i = 1; i <= WrittenArguments(line) && count < names.size(); ++i) {
    if (!Given(line, i)) continue;
    ScriptValue value = script.Evaluate(line.Arg(i));
    if (value.kind == ValueKind::kObject || value.kind == ValueKind::kString) {
      names[count++] = std::move(value.text);
    } else {
      script.ScriptError("オブジェクト型以外の変数はスコープ出来ません："_sj, line.Arg(i));
    }
  }
  script.Thread().Current().objects = std::move(names);
}

constexpr GeneralCommandEntry kCommands[] = {
    {"var", DeclareLocal},    {"gvar", DeclareGlobal}, {"svar", DeclareShared},
    {"del", Delete},          {"init", Initialise},    {"cal", Calculate},
    {"vexs", VariableExists}, {"fobj", FindObject},    {"vget", GetFromParent},
    {"vset", SetInParent},    {"swap", Swap},          {"scp", SetScope},
};

}  // namespace

std::span<const GeneralCommandEntry> VariableCommands() { return kCommands; }

}  // namespace nax
