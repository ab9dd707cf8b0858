// Saving and loading a game in memory with a 1280 × 720 screen holding a background, three
// 400 × 640 sprites with alpha and a message window with typed text: the state payload
// (the objects, and the compositor's screen as a JPEG picture), the thumbnail, packing and
// scrambling, and the way back. The JPEG picture and the packing are also timed on their own, since
// they are most of the work. Target: a save or a load within 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/script/bench_game.h"
#include "data/memory_stream.h"
#include "data/packed_stream.h"
#include "data/runtime_random.h"
#include "data/shared_random.h"
#include "engine/system_data.h"
#include "graphics/core/image_cache.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/overlay_images.h"
#include "script/interpreter.h"
#include "services/backlog_records.h"
#include "services/save_data.h"
#include "shell/script_stage.h"
#include "sound/sound_cache.h"
#include "tests/graphics/objects/message_fixture.h"

namespace nax {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kCodeKey = 52846;

// The scene, then a long wait.
constexpr std::string_view kScene =
    "@@top\n\\gvar,int,a[200]\n\\gvar,str,s[50]\n\\var,int,local[20]\n"
    "\\gvar,img,sprite[3]\n\\gvar,msg,window\n"
    "\\scp,sprite[0],sprite[1],sprite[2]\n\\fr,0,0,400,640,$C0806040\n\\e\n"
    "\\scp,sprite[1]\n\\p,440,40,10,0\n\\scp,sprite[2]\n\\p,880,40,20,0\n"
    "\\scp,window\n\\fr,0,0,1200,200,$C0102030\n\\p,40,500,100,0\n\\ts,20,20,1180,180\n"
    "\\e\n\\t,a line of text typed into the window, long enough to wrap once or twice\n"
    "\\mc\n\\wait,100000\n";

// A game at its script's @@top with a drawn screen, a full backlog and some variables.
class SavedScene {
 public:
  SavedScene() {
    stage_ = std::make_unique<CompositorStage>(Pictures(), kWidth, kHeight);
    for (int i = 0; i < 256; ++i) {
      backlog_.Add({.name = "name", .text = "a line of text [n]" + std::to_string(i)});
    }
    ScriptCollaborators collaborators = game_.Collaborators();
    collaborators.stage = stage_.get();
    collaborators.backlog = &backlog_;
    collaborators.screenWidth = kWidth;
    collaborators.screenHeight = kHeight;
    overlays_ = std::make_unique<OverlayImages>(Pictures());
    collaborators.overlays = overlays_.get();
    script_ = std::make_unique<TNaxScript>(game_.Lookup(), game_.Log(), collaborators);
    InstallDisplayObjectCommands(
        script_->Types(), {Pictures(), script_->Objects().DeferFlag(), *overlays_, fonts_.fonts,
                           settings_, *script_, nullptr, nullptr, nullptr});
    script_->Init();
    script_->RunLine("\\go,\"@@top\",\"main.s\"");
    script_->Step(16, false);
    stage_->SetComposeHook([this](RowParity rows, bool overlays, int32_t limit) {
      script_->Compose(rows, overlays, limit);
    });
    DrawScreen(stage_->Compositor()->Cells().Screen());
  }

  TNaxScript& Script() { return *script_; }
  CompositorStage& Stage() { return *stage_; }

  std::vector<uint8_t> SaveFile() {
    MemoryStream payload;
    script_->SaveState(payload);
    TNaxSaveData save(kCodeKey);
    save.SetHeader("a", "b", backlog_.PlainText(0), "c", "d", 36526.0);
    save.SetThumbnail(*stage_->Compositor()->Thumbnail(128, 96));
    save.SetPayload(payload.TakeBytes());
    return save.BuildFile(true, true);
  }

  bool LoadFile(const std::vector<uint8_t>& file) {
    TNaxSaveData save(kCodeKey);
    if (!save.ReadFile(file, false, true)) return false;
    MemoryStream payload(save.Payload());
    return script_->LoadState(payload);
  }

 private:
  ImageServices Pictures() {
    return {{images_, sounds_, random_, nullptr, messageAlpha_}, game_.Lookup(), runtimeRandom_};
  }

  // Smooth shading with fine detail, as a scene looks to a JPEG encoder.
  static void DrawScreen(TARGB8888& screen) {
    for (int y = 0; y < screen.Height(); ++y) {
      uint32_t* row = screen.Row(y);
      for (int x = 0; x < screen.Width(); ++x) {
        const uint32_t r = uint32_t(x * 255 / kWidth), g = uint32_t(y * 255 / kHeight);
        const uint32_t b = uint32_t((x * 7 + y * 13) % 64 + ((x / 40 + y / 40) % 2) * 128);
        row[x] = 0xFF000000u | r << 16 | g << 8 | b;
      }
    }
  }

  bench::BenchGame game_{kScene};
  TARGB8888Manager images_;
  TWaveDataManager sounds_;
  SharedRandom random_;
  RuntimeRandom runtimeRandom_{1};
  int32_t messageAlpha_ = 255;
  std::unique_ptr<CompositorStage> stage_;
  test::SolidFonts fonts_;
  TSystemData settings_;
  std::unique_ptr<OverlayImages> overlays_;
  TNaxLogData backlog_;
  std::unique_ptr<TNaxScript> script_;
};

SavedScene& Scene() {
  static SavedScene scene;
  return scene;
}

void BM_SaveGame(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Scene().SaveFile());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
  const std::vector<uint8_t> file = Scene().SaveFile();
  for (auto _ : state) {
    if (!Scene().LoadFile(file)) state.SkipWithError("the save did not load");
  }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// The compositor's piece alone: the screen as a JPEG picture and back.
void BM_ScreenJpegSave(benchmark::State& state) {
  for (auto _ : state) {
    MemoryStream stream;
    Scene().Stage().SaveCompositor(stream);
    benchmark::DoNotOptimize(stream.Size());
  }
}
BENCHMARK(BM_ScreenJpegSave)->Unit(benchmark::kMillisecond);

void BM_ScreenJpegLoad(benchmark::State& state) {
  MemoryStream saved;
  Scene().Stage().SaveCompositor(saved);
  for (auto _ : state) {
    saved.Seek(0);
    Scene().Stage().LoadCompositor(saved);
  }
}
BENCHMARK(BM_ScreenJpegLoad)->Unit(benchmark::kMillisecond);

// Packing alone, over the state payload.
void BM_PackPayload(benchmark::State& state) {
  MemoryStream payload;
  Scene().Script().SaveState(payload);
  for (auto _ : state) benchmark::DoNotOptimize(PackStream(payload.Bytes()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(payload.Size()));
}
BENCHMARK(BM_PackPayload)->Unit(benchmark::kMillisecond);

void BM_UnpackPayload(benchmark::State& state) {
  MemoryStream payload;
  Scene().Script().SaveState(payload);
  const std::vector<uint8_t> packed = *PackStream(payload.Bytes());
  for (auto _ : state) benchmark::DoNotOptimize(UnpackStream(packed));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(payload.Size()));
}
BENCHMARK(BM_UnpackPayload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
