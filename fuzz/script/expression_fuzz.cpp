// The evaluator over arbitrary expressions, with a few variables of every kind declared:
// evaluation, resolving, assigning and declaring must never crash, overflow or hang, and
// must leave no object behind once the variables are gone.
#include <cstdlib>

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
  return 0;
}
