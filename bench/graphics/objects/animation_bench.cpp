// One frame of 32 layered animations of 10 layers (every easing, parents and closings)
// advanced by 26 ms and drawn into a cell list, beside a mode-2 blend of an 800 x 600
// layer; allocations during the animation frames are counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "data/shared_random.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/image_cache.h"
#include "graphics/objects/animation_bmp.h"
#include "graphics/objects/animation_file.h"
#include "sound/sound_cache.h"

namespace {
// Atomic, since operator new can be called from any thread.
std::atomic<int64_t> allocations{0};
}  // namespace

// Replaces the global allocator for the whole program, so every allocation through it is counted.
// A size of zero asks malloc for one byte, and a failed malloc throws as operator new must.
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both forms free memory that came from the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace nax {
namespace {

constexpr int kAnimations = 32;
constexpr int kLayers = 10;
constexpr int kFrameMs = 26;

AnimationFile BenchFile() {
  AnimationFile file;
  auto& layers = file.data.motions[0].layers;
  // The first layer has type 1, the last type 2, the rest 0.
  layers.assign(kLayers, TABMPLayer10{});
  for (int i = 0; i < kLayers; ++i) {
    TABMPLayer10& layer = layers[size_t(i)];
    layer.type = i == 0 ? 1 : (i == kLayers - 1 ? 2 : 0);
    layer.keys.resize(4);
    for (int k = 0; k < 4; ++k) {
      TABMPKey& key = layer.keys[size_t(k)];
      // Four keys at times 0, 700, 1400 and 2100.
      key.time = k * 700;
      key.kind = uint8_t(i % 2 == 0 ? 1 : 4);
      // Over the ten layers geometryEasing cycles through 0 to 7, and sourceEasing is offset by
      // three; layer 9, for instance, gets 1 and 4.
      key.geometryEasing = uint8_t(i % 8);
      key.sourceEasing = uint8_t((i + 3) % 8);
      key.colourInterpolation = 1;
      // Layer 2, key 1: x 60, y 40, right 120, bottom 80.
      key.x = int16_t(10 * i + 40 * k);
      key.y = int16_t(5 * i + 30 * k);
      key.right = int16_t(key.x + 60);
      key.bottom = int16_t(key.y + 40);
      key.angle = int16_t(30 * k);
      // 255, 215, 175, 135 over the four keys.
      key.alpha = uint8_t(255 - 40 * k);
    }
    layer.keys[3].action = 1;  // loop back to key 0
  }
  return file;
}

void BM_AnimationFrame(benchmark::State& state) {
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  const int32_t messageAlpha = 255;
  std::vector<std::unique_ptr<TAnimationBmp>> animations;
  const AnimationFile file = BenchFile();
  for (int i = 0; i < kAnimations; ++i) {
    auto& animation = animations.emplace_back(std::make_unique<TAnimationBmp>(
        AnimationServices{images, sounds, random, nullptr, messageAlpha}));
    animation->Adopt(file, "bench.b");
    animation->SelectMotion(0);
    // Staggered starts, from 0 up to 3007 for the last animation, so the animations are at
    // different points of their keys.
    animation->AdvanceTime(i * 97);
  }
  TARGB8888CellDraw cells;
  cells.SetScreenSize(800, 600);
  // Read after setup, so only allocations made during the timed frames are counted.
  int64_t before = allocations.load();
  for (auto _ : state) {
    for (auto& animation : animations) {
      animation->AdvanceTime(kFrameMs);
      animation->Draw(cells, 100, 100, 0, 255);
    }
    benchmark::DoNotOptimize(cells.CellCount());
    // Cleared each frame, so cells do not pile up across iterations.
    cells.ClearAll();
  }
  state.counters["allocations_per_frame"] =
      double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_AnimationFrame);

void BM_BlendLayer800x600(benchmark::State& state) {
  TARGB8888 layer, screen;
  layer.SetSize(800, 600);
  screen.SetSize(800, 600);
  for (int i = 0; i < 800 * 600; ++i)
    layer.Pixels()[i] = 0x80000000u | uint32_t(i * 2654435761u >> 8);
  layer.UpdateTransparency();
  for (auto _ : state) {
    layer.DrawEx(&screen, 0, 0, {0, 0, 800, 600}, {0, 0xFFFFFF, 255, 2}, {});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendLayer800x600);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
