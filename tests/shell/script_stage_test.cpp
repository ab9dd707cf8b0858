#include "shell/script_stage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/graphics/objects/display_fixture.h"

namespace nax {
namespace {

class ScriptStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_unique<CompositorStage>(world.Image(), 16, 8);
    stage->SetComposeHook([this](RowParity, bool overlays, int32_t limit) {
      calls.emplace_back(overlays, limit);
      stage->BuildFrame(screen, RowParity::kEvery, limit);
    });
    screen.SetSize(16, 8);
  }

  test::DisplayFixture world;
  std::unique_ptr<CompositorStage> stage;
  TARGB8888 screen;
  std::vector<std::pair<bool, int32_t>> calls;
};

TEST_F(ScriptStageTest, FreezesRecomposeThroughTheInterpreterWithItsLimits) {
  stage->Compositor().Freeze(300);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int32_t>>{{true, 300}, {true, -1}}));
  stage->Compositor().EndTransition();
  calls.clear();
  stage->Compositor().Freeze(TNaxGraphic::kFullScreen);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int32_t>>{{true, -1}}));
}

TEST_F(ScriptStageTest, FramesAreTheVisibleScreenAndTheCameraGivesItsPosition) {
  stage->Compositor().SetBackground(0x123456);
  stage->BuildFrame(screen, RowParity::kEvery, -1);
  EXPECT_EQ(screen.Pixel(15, 7), 0xFF123456u);
  stage->Camera().MoveTo(40, -12, 0);
  stage->AdvanceCamera(0);
  EXPECT_EQ(stage->CameraOffset(), (ScreenPoint{40, -12}));
  stage->Reset();
  EXPECT_EQ(stage->CameraOffset(), (ScreenPoint{0, 0}));
}

}  // namespace
}  // namespace nax
