// Loading a variable store from arbitrary bytes (save data and system data carry stores):
// it must fail cleanly, allocate no more than the input can describe, and whatever loads
// must save and load back to the same bytes.
#include <cstdlib>

#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "script/calculation.h"
#include "tests/script/fake_objects.h"

namespace {

std::vector<uint8_t> Saved(nax::TNaxCalculation& calc) {
  nax::MemoryStream stream;
  calc.SaveStore(nax::StoreId::kShared, stream);
  return stream.TakeBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::ErrorLog log(nullptr);
  nax::testing::FakeObjects objects;
  nax::TNaxCalculation calc(log);
  calc.SetObjectCallbacks(&objects);
  nax::MemoryStream input(std::vector<uint8_t>(data, data + size));
  if (calc.LoadStore(nax::StoreId::kShared, input)) {
    std::vector<uint8_t> first = Saved(calc);
    nax::testing::FakeObjects otherObjects;
    nax::TNaxCalculation other(log);
    other.SetObjectCallbacks(&otherObjects);
    nax::MemoryStream again(first);
    if (!other.LoadStore(nax::StoreId::kShared, again) || Saved(other) != first) std::abort();
    other.ClearStore(nax::StoreId::kShared);
    if (!otherObjects.live.empty()) std::abort();
  }
  calc.ClearStore(nax::StoreId::kShared);
  if (!objects.live.empty()) std::abort();
  return 0;
}
