// What an object command costs beside a plain one: \p moving one image and sixteen, and
// \cal with four assignments, each run as one piece at a time. The handler of an object
// command is found by its packed code, so moving one image should cost little more than
// the calculation; the ratios close the report.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/script/bench_game.h"
#include "bench/script/cpu_time_summary.h"
#include "data/runtime_random.h"
#include "data/shared_random.h"
#include "engine/system_data.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/overlay_images.h"
#include "script/interpreter.h"
#include "tests/graphics/objects/message_fixture.h"

namespace nax {
namespace {

constexpr int64_t kPieces = 1000000;

// An interpreter with the display objects, sixteen images of the variable a, and the
// variables the calculation sets.
class ObjectGame {
 public:
  ObjectGame() {
    ScriptCollaborators collaborators = game_.Collaborators();
    collaborators.overlays = overlays_.get();
    script_ = std::make_unique<TNaxScript>(game_.Lookup(), game_.Log(), collaborators);
    InstallDisplayObjectCommands(
        script_->Types(), {Images(), script_->Objects().DeferFlag(), *overlays_, fonts_.fonts,
                           settings_, *script_, nullptr, nullptr, nullptr});
    script_->Init();
    Run("\\var,img,a[16]\\var,int,p\\var,int,q\\var,int,r\\var,int,s");
    Run("\\scp,a[0]\\fr,0,0,8,8,$FF0000FF\\e");
  }
  ~ObjectGame() { script_.reset(); }

  void Run(std::string_view line) { script_->RunLine(line); }
  bool Piece(std::string_view piece) { return script_->ExecutePiece(piece); }
  std::string Error() const { return game_.FirstError(); }

 private:
  ImageServices Images() {
    return {{images_, sounds_, sharedRandom_, nullptr, messageAlpha_}, game_.Lookup(), random_};
  }

  bench::BenchGame game_;
  TARGB8888Manager images_;
  TWaveDataManager sounds_;
  SharedRandom sharedRandom_;
  RuntimeRandom random_{1};
  int32_t messageAlpha_ = 255;
  test::SolidFonts fonts_;
  TSystemData settings_;
  std::unique_ptr<OverlayImages> overlays_ = std::make_unique<OverlayImages>(Images());
  std::unique_ptr<TNaxScript> script_;
};

void RunPieces(benchmark::State& state, std::string_view scope, std::string_view piece) {
  ObjectGame game;
  game.Run(scope);
  for (auto _ : state) benchmark::DoNotOptimize(game.Piece(piece));
  if (const std::string error = game.Error(); !error.empty()) state.SkipWithError(error.c_str());
  state.SetItemsProcessed(state.iterations());
}

void MoveOneImage(benchmark::State& state) { RunPieces(state, "\\scp,a[0]", "\\p,10,20,0,0"); }

void MoveSixteenImages(benchmark::State& state) {
  std::string scope = "\\scp";
  for (int i = 0; i < 16; ++i) scope += ",a[" + std::to_string(i) + "]";
  RunPieces(state, scope, "\\p,10,20,0,0");
}

void CalculateFour(benchmark::State& state) {
  RunPieces(state, "\\scp,a[0]", "\\cal,p=1,q=p+2,r=q*3,s=r-4");
}

BENCHMARK(MoveOneImage)->Iterations(kPieces)->Unit(benchmark::kNanosecond);
BENCHMARK(MoveSixteenImages)->Iterations(kPieces)->Unit(benchmark::kNanosecond);
BENCHMARK(CalculateFour)->Iterations(kPieces)->Unit(benchmark::kNanosecond);

// How the runs compare.
void PrintRatios(bench::CpuTimes& times) {
  const double one = times["MoveOneImage"], sixteen = times["MoveSixteenImages"];
  const double calculation = times["CalculateFour"];
  if (one <= 0 || calculation <= 0) return;
  std::printf("\\p on one image / \\cal with four arguments: %.2f (target at most 1.50)\n",
              one / calculation);
  std::printf("\\p on sixteen images / \\p on one image: %.2f\n", sixteen / one);
}

}  // namespace
}  // namespace nax

int main(int argc, char** argv) { return nax::bench::RunWithSummary(argc, argv, nax::PrintRatios); }
