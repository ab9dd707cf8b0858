// A script's hot loop: every pass reads the same lines and expressions again, so the cost of
// a piece decides how much of a frame's budget a loop of calculations takes. Pieces per
// second of a loop with a calculation in it, and of an empty loop in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/script/bench_game.h"
#include "bench/script/cpu_time_summary.h"
#include "script/interpreter.h"

namespace nax {
namespace {

// A game folder with one script and an interpreter at its @@top.
class LoopGame {
 public:
  explicit LoopGame(const std::string& script) : game_(script) {
    script_ = std::make_unique<TNaxScript>(game_.Lookup(), game_.Log(), game_.Collaborators());
    script_->Init();
    script_->RunLine("\\go,\"@@top\",\"main.s\"");
  }
  // One frame's worth of pieces.
  void Step() { script_->Step(16, false); }
  // The first script error, empty when there was none.
  std::string Error() const { return game_.FirstError(); }

 private:
  bench::BenchGame game_;
  std::unique_ptr<TNaxScript> script_;
};

// A step runs the default budget of pieces.
constexpr int64_t kPiecesPerStep = 2048;

// The loop restarts from @@loop when it ends, so every step is a full budget of its pieces
// (two a pass: the body's piece and \next, or \next alone for the empty loop).
void RunLoop(benchmark::State& state, const std::string& body) {
  LoopGame game(
      "@@top\n\\var,int,s\n\\var,int,i\n@@loop\n\\cal,s=0\n"
      "\\for,i=0,i<1000000,i=i+1\n" +
      body + "\\next\n\\go,\"@@loop\"\n");
  int64_t steps = 0;
  for (auto _ : state) {
    game.Step();
    ++steps;
  }
  if (const std::string error = game.Error(); !error.empty()) state.SkipWithError(error.c_str());
  state.SetItemsProcessed(steps * kPiecesPerStep);
}

void CalculationLoop(benchmark::State& state) { RunLoop(state, "\\cal,s=s+i\n"); }
void EmptyLoop(benchmark::State& state) { RunLoop(state, ""); }

BENCHMARK(CalculationLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyLoop)->Unit(benchmark::kMicrosecond);

// Both loops in pieces per second, against the target.
void PrintPiecesPerSecond(bench::CpuTimes& stepMicroseconds) {
  const double calculation = stepMicroseconds["CalculationLoop"];
  const double empty = stepMicroseconds["EmptyLoop"];
  if (calculation <= 0 || empty <= 0) return;
  std::printf(
      "calculation loop: %.2f M pieces/s (target at least 5), a step's %lld pieces in %.3f ms "
      "(target at most 0.4)\n",
      kPiecesPerStep / calculation, static_cast<long long>(kPiecesPerStep), calculation / 1000);
  std::printf("empty loop: %.2f M pieces/s; calculation loop / empty loop: %.2f\n",
              kPiecesPerStep / empty, empty / calculation);
}

}  // namespace
}  // namespace nax

int main(int argc, char** argv) {
  return nax::bench::RunWithSummary(argc, argv, nax::PrintPiecesPerSecond);
}
