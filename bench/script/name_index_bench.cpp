// Games that make tens of thousands of objects or variables: adding each one looks its name
// up first, so the cost of a lookup decides whether a load takes milliseconds or seconds.
// Time to add N objects to the object manager and to declare N variables in a store.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/error_log.h"
#include "script/objects/object_manager.h"
#include "script/script_error_reporter.h"
#include "script/value_store.h"

namespace nax {
namespace {

class Plain final : public TNaxObjectDataCustom {
 public:
  explicit Plain(std::string_view name) : TNaxObjectDataCustom(name, 6, 1) {}
};

void AddObjects(benchmark::State& state) {
  for (auto _ : state) {
    TNaxObjectManager manager;
    for (int64_t i = 0; i < state.range(0); ++i) {
      manager.Add(std::make_unique<Plain>("0_obj," + std::to_string(i)));
    }
    benchmark::DoNotOptimize(manager.Find("0_OBJ,0"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void DeclareVariables(benchmark::State& state) {
  ErrorLog log(nullptr);
  ScriptErrorReporter reporter(log);
  for (auto _ : state) {
    TValue store(reporter);
    TValue::Declaration declaration;
    for (int64_t i = 0; i < state.range(0); ++i) {
      declaration.name = "name" + std::to_string(i);
      store.Declare(declaration);
    }
    benchmark::DoNotOptimize(store.Find("NAME0", 0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DeclareVariables)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
