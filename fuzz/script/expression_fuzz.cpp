// The evaluator over arbitrary expressions, with a few variables of every kind declared:
// evaluation, resolving, assigning and declaring must never crash, overflow or hang, and
// must leave no object behind once the variables are gone.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/error_log.h"
#include "script/calculation.h"
#include "tests/script/fake_objects.h"

namespace {

constexpr int16_t kAllFlags = 255;
constexpr int16_t kOwnedFlags = 253;

void DeclareVariables(nax::TNaxCalculation& calc) {
  using nax::ElementKind;
  using nax::StoreId;
  calc.Declare("a", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, kAllFlags);
  calc.Declare("s", "", StoreId::kGlobal, ElementKind::kString, 0, false, kAllFlags);
  calc.Declare("x[2,3]", "", StoreId::kShared, ElementKind::kInteger, 0, false, kAllFlags);
  calc.Declare("t[4]", "", StoreId::kLocal, ElementKind::kString, 1, false, kAllFlags);
  calc.Declare("o[2]", "img", StoreId::kLocal, ElementKind::kObject, 1, false, kOwnedFlags);
  calc.Declare("r", "", StoreId::kLocal, ElementKind::kObject, 1, true, kAllFlags);
  calc.Declare("ro", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, 1);
}

struct Outcome {
  nax::ScriptValue value;
  std::vector<std::string> errors;
};

Outcome EvaluateOnce(nax::TNaxCalculation& calc, nax::ErrorLog& log, std::string_view expression) {
  log.ClearErrors();
  Outcome outcome{calc.Evaluate(expression, 1), {}};
  outcome.errors = log.Lines();
  return outcome;
}

// An evaluator that has run the expression before (its prepared form and the variables its
// operands found are kept) gives what a fresh one with the same history of stores gives.
void CheckPreparedFormsChangeNothing(std::string_view expression) {
  nax::ErrorLog warmLog(nullptr);
  nax::ErrorLog coldLog(nullptr);
  nax::testing::FakeObjects warmObjects;
  nax::testing::FakeObjects coldObjects;
  nax::TNaxCalculation warm(warmLog);
  nax::TNaxCalculation cold(coldLog);
  warm.SetObjectCallbacks(&warmObjects);
  cold.SetObjectCallbacks(&coldObjects);
  DeclareVariables(warm);
  DeclareVariables(cold);
  warm.Evaluate(expression, 1);
  warm.Evaluate(expression, 1);
  for (nax::TNaxCalculation* calc : {&warm, &cold}) {
    for (nax::StoreId store :
         {nax::StoreId::kShared, nax::StoreId::kGlobal, nax::StoreId::kLocal}) {
      calc->ClearStore(store);
    }
    DeclareVariables(*calc);
  }
  for (int run = 0; run < 2; ++run) {
    const Outcome a = EvaluateOnce(warm, warmLog, expression);
    const Outcome b = EvaluateOnce(cold, coldLog, expression);
    if (a.value.kind != b.value.kind || a.value.integer != b.value.integer ||
        a.value.text != b.value.text || a.errors != b.errors) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view expression(reinterpret_cast<const char*>(data), size);
  nax::ErrorLog log(nullptr);
  nax::testing::FakeObjects objects;
  {
    nax::TNaxCalculation calc(log);
    calc.SetObjectCallbacks(&objects);
    DeclareVariables(calc);
    calc.Evaluate(expression, 1);
    calc.ResolveToken(expression, 1);
    calc.Assign(expression, 1, nax::ScriptValue::Integer(7));
    calc.Declare(expression, "", nax::StoreId::kLocal, nax::ElementKind::kInteger, 2, false,
                 kAllFlags);
    calc.ClearArray(expression, 1, false);
    calc.Delete(expression, 2);
    calc.DropScopesAbove(0);
    calc.ClearStore(nax::StoreId::kGlobal);
    calc.ClearStore(nax::StoreId::kShared);
  }
  if (!objects.live.empty()) std::abort();
  CheckPreparedFormsChangeNothing(expression);
  return 0;
}
