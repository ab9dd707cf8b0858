// The image buffer's per-frame operations on screen-sized images, beside memcpy of the
// same buffers and pixman's premultiplied OVER as references; the ratios of the median
// CPU times are printed at the end of the run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/core/argb_image.h"
#include "graphics/core/blend.h"

namespace nax {
namespace {

constexpr uint32_t kOpaqueMul = 0xFFFFFF;

// A layer whose every pixel is partly transparent (alpha 1..254): no pixel can be
// skipped or copied, so the blend does its full work everywhere. Real layers are
// kinder; this is the bound that the targets are held to.
std::unique_ptr<TARGB8888> Layer(int width, int height) {
  auto image = std::make_unique<TARGB8888>();
  image->SetSize(width, height);
  std::mt19937 random(7);
  for (int i = 0; i < width * height; ++i) {
    image->Pixels()[i] = (random() & 0x00FFFFFF) | (1 + random() % 254) << 24;
  }
  image->UpdateTransparency();
  return image;
}

// A layer as a scene shows one: a standing figure (opaque, with a three-pixel soft
// outline) above a semi-transparent message window, transparent elsewhere, over random
// colours. Half of the pixels are transparent, a quarter opaque and a quarter partly
// transparent, far more than a figure's outline alone gives; no edge is aligned to a
// vector. The kernels pass over opaque and transparent runs quickly, and these runs are
// no longer here than in real frames.
std::unique_ptr<TARGB8888> SceneLayer(int width, int height) {
  auto image = std::make_unique<TARGB8888>();
  image->SetSize(width, height);
  std::mt19937 random(11);
  const double cx = width * 0.5, cy = height * 0.46, rx = width * 0.2, ry = height * 0.58;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance outside the figure's ellipse, roughly in pixels.
      const double outside = (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
      int alpha = std::clamp(int(255 - outside * 85), 0, 255);
      const bool window =
          y >= height * 0.7 && y < height * 0.97 && x >= width * 0.03 && x < width * 0.97;
      if (window) alpha = 200;
      image->Pixels()[y * width + x] = uint32_t(alpha) << 24 | (random() & 0x00FFFFFF);
    }
  }
  image->UpdateTransparency();
  return image;
}

std::unique_ptr<TARGB8888> Screen(int width, int height) {
  auto image = std::make_unique<TARGB8888>();
  image->SetSize(width, height);
  std::fill_n(image->Pixels(), width * height, 0xFF336699);
  return image;
}

// The layers and the screen of one size, made once and shared, so that memcpy, pixman
// and the mode-2 blends read and write the very same memory: on this kind of machine the
// same operation on buffers of its own ran up to a third slower or faster from one run to
// the next, and the ratios would measure where the buffers landed.
struct Frame {
  std::unique_ptr<TARGB8888> layer, scene, screen;
};

Frame& SharedFrame(int width, int height) {
  static std::map<std::pair<int, int>, Frame> frames;
  Frame& frame = frames[{width, height}];
  if (!frame.screen) {
    frame.layer = Layer(width, height);
    frame.scene = SceneLayer(width, height);
    frame.screen = Screen(width, height);
  }
  return frame;
}

void SetPixels(benchmark::State& state, int width, int height) {
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}

void BM_Memcpy(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const Frame& frame = SharedFrame(w, h);
  for (auto _ : state) {
    std::memcpy(frame.screen->Pixels(), frame.layer->Pixels(), size_t(w) * h * 4);
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

// The layer premultiplied, as pixman expects, onto the shared screen.
void BM_PixmanOver(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const Frame& frame = SharedFrame(w, h);
  std::vector<uint32_t> layer(frame.layer->Pixels(), frame.layer->Pixels() + w * h);
  for (uint32_t& p : layer) {
    uint32_t a = p >> 24;
    uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255,
             b = (p & 0xFF) * a / 255;
    p = a << 24 | r << 16 | g << 8 | b;
  }
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, layer.data(), w * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, frame.screen->Pixels(), w * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  SetPixels(state, w, h);
}

// Mode 2 through the image's drawing call, over the full-work layer or the scene.
void BM_BlendMode2(benchmark::State& state, bool scene) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const Frame& frame = SharedFrame(w, h);
  const TARGB8888& layer = scene ? *frame.scene : *frame.layer;
  for (auto _ : state) {
    layer.DrawEx(frame.screen.get(), 0, 0, {0, 0, w, h}, {0, kOpaqueMul, 255, 2}, {});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_BlendMode2Faded(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto layer = Layer(w, h), screen = Screen(w, h);
  for (auto _ : state) {
    layer->DrawEx(screen.get(), 0, 0, {0, 0, w, h}, {0x101010, 0xE0E0E0, 192, 2}, {});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_Copy(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto layer = Layer(w, h), screen = Screen(w, h);
  for (auto _ : state) {
    layer->Draw(screen.get(), 0, 0, {0, 0, w, h});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_Stretch(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto layer = Layer(w / 2, h / 2), screen = Screen(w, h);
  for (auto _ : state) {
    layer->StretchDraw(screen.get(), {0, 0, w, h}, {0, 0, w / 2, h / 2}, {0, kOpaqueMul, 255, 2},
                       {});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_CrossFade(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto from = Layer(w, h), to = Layer(w, h), screen = Screen(w, h);
  for (auto _ : state) {
    from->CrossFade(screen.get(), to.get(), 100, 0, 0, {0, 0, w, h});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_RuleFade(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto rule = Layer(w, h), other = Layer(w, h), screen = Screen(w, h);
  for (auto _ : state) {
    rule->RuleFade(screen.get(), other.get(), 128, 0, 0, {0, 0, w, h});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_Fill(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto screen = Screen(w, h);
  for (auto _ : state) {
    screen->FillRectEx({0, 0, w, h}, 0x80204060, 2, {});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

void BM_WriteToSurface(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  auto screen = Layer(w, h);
  std::vector<uint8_t> surface(size_t(w) * h * 4);
  for (auto _ : state) {
    screen->WriteToSurface({w, h, w * 4, surface.data(), 32, 0xFF00}, 0, 0, {0, 0, w, h});
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

// The mode-2 row kernel of each instruction set on its own, over either layer.
void BM_Mode2Kernel(benchmark::State& state, const blend::Kernels* kernels, bool scene) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const Frame& frame = SharedFrame(w, h);
  const uint32_t* layer = (scene ? frame.scene : frame.layer)->Pixels();
  uint32_t* screen = frame.screen->Pixels();
  const blend::ColourChange none{};
  for (auto _ : state) {
    kernels->blend[0][blend::kAlpha](screen, screen, layer, w * h / 2, none);
    benchmark::ClobberMemory();
  }
  SetPixels(state, w, h);
}

// Five runs of each, of which the ratios take the median: on a shared machine single
// runs scatter with the neighbours' load, both ways.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({800, 600})->Args({1280, 720})->Unit(benchmark::kMicrosecond)->Repetitions(5);
}

BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_PixmanOver)->Apply(Sizes);
BENCHMARK(BM_BlendMode2Faded)->Apply(Sizes);
BENCHMARK(BM_Copy)->Apply(Sizes);
BENCHMARK(BM_Stretch)->Apply(Sizes);
BENCHMARK(BM_CrossFade)->Apply(Sizes);
BENCHMARK(BM_RuleFade)->Apply(Sizes);
BENCHMARK(BM_Fill)->Apply(Sizes);
BENCHMARK(BM_WriteToSurface)->Apply(Sizes);

// The mode-2 blends, over both layers: through the drawing call, and with each table
// this processor runs.
void RegisterMode2Benchmarks() {
  benchmark::RegisterBenchmark("BM_BlendMode2", BM_BlendMode2, false)->Apply(Sizes);
  benchmark::RegisterBenchmark("BM_BlendMode2Scene", BM_BlendMode2, true)->Apply(Sizes);
  for (const blend::Kernels* kernels : blend::AvailableKernels()) {
    for (bool scene : {false, true}) {
      const std::string name =
          std::string(scene ? "BM_Mode2Scene/" : "BM_Mode2Kernel/") + kernels->name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Mode2Kernel, kernels, scene)->Apply(Sizes);
    }
  }
}

// Keeps each benchmark's median CPU time so that the ratios can be printed after the
// table (CPU time: the wall clock also counts whatever else the machine runs). The
// medians arrive whether or not the single runs are reported.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
          !run.error_occurred) {
        times_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nKernel table in use: %s\n", blend::ActiveKernels().name);
    std::printf("CPU time of each operation as a multiple of memcpy and of pixman OVER\n");
    std::printf("%-26s %-10s %14s %14s\n", "operation", "size", "x memcpy", "x pixman OVER");
    for (const char* size : {"800/600", "1280/720"}) {
      const double copy = Time("BM_Memcpy", size), over = Time("BM_PixmanOver", size);
      std::vector<std::string> names = {
          "BM_BlendMode2",    "BM_BlendMode2Scene", "BM_BlendMode2Faded", "BM_Copy",
          "BM_Stretch",       "BM_CrossFade",       "BM_RuleFade",        "BM_Fill",
          "BM_WriteToSurface"};
      for (const char* prefix : {"BM_Mode2Kernel/", "BM_Mode2Scene/"}) {
        for (const blend::Kernels* kernels : blend::AvailableKernels()) {
          names.push_back(prefix + std::string(kernels->name));
        }
      }
      for (const std::string& name : names) {
        const double time = Time(name, size);
        if (time > 0 && copy > 0 && over > 0) {
          std::printf("%-26s %-10s %14.2f %14.2f\n", name.c_str(), size, time / copy, time / over);
        }
      }
    }
  }

 private:
  double Time(const std::string& name, const std::string& size) const {
    auto found = times_.find(name + "/" + size);
    return found == times_.end() ? 0 : found->second;
  }

  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace nax

// The repetitions of all benchmarks run interleaved at random, so that the medians behind
// each ratio come from the same stretch of time: on a shared machine the neighbours'
// load comes and goes. A flag given on the command line still wins.
int main(int argc, char** argv) {
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  nax::RegisterMode2Benchmarks();
  nax::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
