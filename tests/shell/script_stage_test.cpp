/*
 * Tests `CompositorStage` on a 16 × 8 picture from `DisplayFixture`. The compose hook stands in
 * for the interpreter: it records the overlay flag and limit of each recomposition and then builds
 * the frame itself. The cases show the composes a freeze asks for, frames and camera offsets
 * passing through the stage, and transitions being ended and held back while updates are
 * suspended.
 */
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
    // Building the frame inside the hook gives the compositor a picture to freeze; the row parity
    // passed in is ignored.
    stage->SetComposeHook([this](RowParity, bool overlays, int32_t limit) {
      calls.emplace_back(overlays, limit);
      stage->BuildFrame(RowParity::kEvery, limit);
    });
  }

  test::DisplayFixture world;
  std::unique_ptr<CompositorStage> stage;
  std::vector<std::pair<bool, int32_t>> calls;
};

TEST_F(ScriptStageTest, FreezesRecomposeThroughTheInterpreterWithItsLimits) {
  stage->Compositor()->Freeze(300);
  // A freeze limited to 300 composes twice: first with 300, then with -1. `kFullScreen` composes
  // once, with -1.
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int32_t>>{{true, 300}, {true, -1}}));
  stage->Compositor()->EndTransition();
  calls.clear();
  stage->Compositor()->Freeze(TNaxGraphic::kFullScreen);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, int32_t>>{{true, -1}}));
}

TEST_F(ScriptStageTest, FramesGoToTheCompositorAndTheCameraGivesItsPosition) {
  stage->Compositor()->SetBackground(0x123456);
  stage->BuildFrame(RowParity::kEvery, -1);
  // (15, 7) is the bottom-right pixel of the 16 × 8 picture, which is opaque.
  EXPECT_EQ(stage->Compositor()->PresentedPicture().Pixel(15, 7), 0xFF123456u);
  stage->Camera().MoveTo(40, -12, 0);
  // The camera's move shows in `CameraOffset` only after `AdvanceCamera`; `Reset` returns it to
  // (0, 0).
  stage->AdvanceCamera(0);
  EXPECT_EQ(stage->CameraOffset(), (ScreenPoint{40, -12}));
  stage->Reset();
  EXPECT_EQ(stage->CameraOffset(), (ScreenPoint{0, 0}));
}

// A fast run to a line shows only the scene-skip image: nothing lies over it.
TEST_F(ScriptStageTest, SuspendedUpdatesEndTheTransitionAndStartNoneUntilResumed) {
  TNaxGraphic& compositor = *stage->Compositor();
  compositor.Freeze(TNaxGraphic::kFullScreen);
  compositor.CrossFade(1000, TNaxGraphic::kFullScreen, "");
  // Suspending ends the cross-fade already running, and new fades start nothing until updates
  // resume.
  stage->SuspendUpdates(true);
  EXPECT_EQ(compositor.Kind(), TransitionKind::kNone);
  compositor.Freeze(TNaxGraphic::kFullScreen);
  compositor.ColourFade(1000, TNaxGraphic::kFullScreen, 0, 0xFF000000);
  EXPECT_EQ(compositor.Kind(), TransitionKind::kNone);
  stage->SuspendUpdates(false);
  compositor.Freeze(TNaxGraphic::kFullScreen);
  EXPECT_EQ(compositor.Kind(), TransitionKind::kFreeze);
}

}  // namespace
}  // namespace nax
