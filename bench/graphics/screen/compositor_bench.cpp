// The compositor at 1280 x 720 presented to the headless display, against a memcpy of a
// frame: a scene of an opaque background, three sprites with alpha, a translucent window
// and a line of 40 glyphs drawn with DrawText, redrawn whole (a camera move), unchanged,
// with one glyph typed per frame, and under a full-screen cross-fade.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/fonts.h"
#include "graphics/screen/compositor.h"
#include "platform/font_catalog.h"
#include "platform/glyph_rasterizer.h"
#include "platform/headless/display.h"
#include "tests/graphics/objects/display_fixture.h"
#include "text/encoding.h"

namespace nax {
namespace {

constexpr int kW = 1280;
constexpr int kH = 720;
constexpr int kGlyph = 28;
constexpr int kLine = 40;  // glyphs
constexpr uint32_t kInk = 0xFFFFFFFF;

void Paint(TARGB8888& image, int width, int height, uint32_t alpha) {
  image.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t a = alpha == 255 ? 255 : (x * 7 + y) % 256;
      image.Row(y)[x] = a << 24 | uint32_t(x * 3 + y) << 8 | uint32_t(y & 0xFF);
    }
  }
  image.UpdateTransparency();
}

struct Scene {
  TARGB8888 background, window;
  TARGB8888 sprites[3];
  platform::HeadlessDisplay display;
  test::DisplayFixture world;
  TNaxGraphic graphic{[](RowParity, bool, int) {}, world.Image()};
  std::unique_ptr<platform::FontCatalog> catalog = platform::FontCatalog::Create();
  std::unique_ptr<platform::GlyphRasterizer> rasterizer =
      platform::GlyphRasterizer::Create(*catalog);
  FontTable fonts{*rasterizer};
  TARGB8888 text;
  const std::string line = text::Utf8ToCp932(
      "春はあけぼの。やうやう白くなりゆく山ぎは、すこしあかりて、紫だちたる雲のほそくたなびきたる"
      "。");
  int typed = 0;
  int shift = 0;

  Scene() {
    Paint(background, kW, kH, 255);
    Paint(window, 1200, 200, 128);
    for (TARGB8888& sprite : sprites) Paint(sprite, 400, 640, 0);
    text.SetSize(kLine * kGlyph, kGlyph);
    DrawText(fonts, text, 0, 0, false, 0, kInk, kGlyph, kGlyph, line.substr(0, kLine * 2));
    text.MarkChanged();
    display.Open(kW, kH);
    graphic.SetScreenSize(kW, kH);
  }

  // The next character of the line, as a message window types it; a typed-out line starts
  // again on a cleared image.
  void TypeOneGlyph() {
    if (typed == 0) text.FillRect({0, 0, text.Width(), text.Height()}, 0);
    DrawText(fonts, text, typed * kGlyph, 0, false, 0, kInk, kGlyph, kGlyph,
             line.substr(size_t(typed) * 2, 2));
    text.MarkChanged();
    typed = (typed + 1) % kLine;
  }

  void Frame() {
    graphic.Cells().AddImage(-shift, 0, {}, &background, 0, 100, {0, 0, kW, kH});
    for (int i = 0; i < 3; ++i) {
      graphic.Cells().AddImage(40 + i * 420 - shift, 80, {}, &sprites[i], 0, 200 + i,
                               {0, 0, 400, 640});
    }
    graphic.Cells().AddImage(40, 500, {}, &window, 0, 1000, {0, 0, 1200, 200});
    graphic.Cells().AddImage(80, 540, {}, &text, 0, 1001, {0, 0, text.Width(), kGlyph});
    graphic.Compose(RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
    graphic.Present(display, false, RowParity::kEvery);
  }
};

void BM_WholeSceneRedrawn(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.shift = (scene.shift + 1) % 2;
    scene.Frame();
  }
}
BENCHMARK(BM_WholeSceneRedrawn);

void BM_UnchangedFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 4; ++i) scene.Frame();
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_UnchangedFrame);

void BM_OneGlyphTypedPerFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 4; ++i) scene.Frame();
  for (auto _ : state) {
    scene.TypeOneGlyph();
    scene.Frame();
  }
}
BENCHMARK(BM_OneGlyphTypedPerFrame);

void BM_FullScreenCrossFade(benchmark::State& state) {
  Scene scene;
  scene.Frame();
  scene.graphic.Freeze(TNaxGraphic::kFullScreen);
  scene.graphic.CrossFade(1 << 30, TNaxGraphic::kFullScreen, "");
  for (auto _ : state) {
    scene.graphic.Update(1);  // the work picture is blended and written whole every frame
    scene.Frame();
  }
}
BENCHMARK(BM_FullScreenCrossFade);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kW) * kH, 0xFF102030), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace
}  // namespace nax

BENCHMARK_MAIN();
