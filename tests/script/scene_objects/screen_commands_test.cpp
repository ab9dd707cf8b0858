#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "graphics/core/pixel.h"
#include "graphics/core/png_writer.h"
#include "graphics/screen/camera.h"
#include "graphics/screen/compositor.h"
#include "script/objects/object_manager.h"
#include "script/objects/object_types.h"
#include "tests/script/scene_objects/scene_fixture.h"

namespace nax::testing {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

constexpr Rect kPatch{0, 0, 16, 4};

struct Patches {
  explicit Patches(std::initializer_list<uint32_t> colours) {
    size_t i = 0;
    for (uint32_t colour : colours) {
      images[i].SetSize(kPatch.right, kPatch.bottom);
      images[i++].FillRect(kPatch, colour);
    }
  }
  TARGB8888 images[3];
};

// `from` cross-faded into `to` with the weight of `from`.
uint32_t CrossFaded(uint32_t from, uint32_t to, int weight) {
  Patches p{from, to, 0};
  p.images[0].CrossFade(&p.images[2], &p.images[1], weight, 0, 0, kPatch);
  return p.images[2].Pixel(1, 1);
}

// `colour` blended over `under` as a colour fade draws it.
uint32_t ColourOver(uint32_t under, uint32_t colour) {
  Patches p{under, 0};
  p.images[0].BlendColourInto(&p.images[1], kPatch, colour, 2);
  return p.images[1].Pixel(1, 1);
}

class ScreenCommandsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Start("@@top\n\\halt");
  }
  TNaxGraphic& Compositor() { return *stage_->Compositor(); }
  // Frozen on `before`, the background turned to `after`.
  void FreezeOn(uint32_t before, uint32_t after) {
    ASSERT_TRUE(Run("\\scp,eff\\bg," + std::to_string(before & 0xFFFFFF)));
    Frame();
    ASSERT_TRUE(Run("\\c\\bg," + std::to_string(after & 0xFFFFFF)));
  }
};

TEST_F(ScreenCommandsTest, TheBackgroundColoursAnEmptyFrameAndIsKeptOpaque) {
  ASSERT_TRUE(Run("\\scp,eff\\bg,$123456\\?bg"));
  EXPECT_EQ(Frame().Pixel(kWidth - 1, kHeight - 1), 0xFF123456u);
  EXPECT_EQ(uint32_t(Integer()), 0xFF123456u);
}

TEST_F(ScreenCommandsTest, AFreezeHoldsTheFirstPictureUntilEnded) {
  FreezeOn(kRed, kBlue);
  ASSERT_TRUE(Run("\\?c"));
  EXPECT_EQ(Integer(), 1);
  // A second freeze would capture the frozen picture: it is ignored.
  ASSERT_TRUE(Run("\\c"));
  EXPECT_EQ(Frame().Pixel(0, 0), kRed);
  ASSERT_TRUE(Run("\\i\\?c"));
  EXPECT_EQ(Integer(), 0);
  EXPECT_EQ(Frame().Pixel(0, 0), kBlue);
}

TEST_F(ScreenCommandsTest, NoFreezeDuringAFastRun) {
  script_->Objects().SetDeferDisplayChanges(true);
  ASSERT_TRUE(Run("\\scp,eff\\c\\?c"));
  EXPECT_EQ(Integer(), 0);
  EXPECT_EQ(Compositor().Kind(), TransitionKind::kNone);
}

// The step after a transition starts takes no time; half-way the frame is the blend of the
// frozen and the new picture at that weight.
TEST_F(ScreenCommandsTest, ACrossFadeHalfWayIsTheBlendAtThatWeight) {
  FreezeOn(kRed, kBlue);
  ASSERT_TRUE(Run("\\fdi,0,1000"));
  Step(500);
  EXPECT_EQ(Frame().Pixel(5, 5), kRed);
  Step(500);
  ASSERT_EQ(Compositor().Progress(), 500 * 255 / 1000);
  EXPECT_EQ(Frame().Pixel(5, 5), CrossFaded(kRed, kBlue, 255 - Compositor().Progress()));
  Step(500);
  EXPECT_EQ(Frame().Pixel(5, 5), kBlue);
  EXPECT_EQ(Compositor().Kind(), TransitionKind::kNone);
}

// The rule is found through the path list: the gradient's bright rows at the bottom are
// the first to show the new picture.
TEST_F(ScreenCommandsTest, ARuleWipeTakesItsRuleThroughThePathList) {
  TARGB8888 rule;
  rule.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      rule.Row(y)[x] = 0xFF000000u | uint32_t(y * 255 / (kHeight - 1));
  }
  const std::vector<uint8_t> png = EncodePng(rule);
  platform::testing::WriteFixture(game() / "GameData/data0/rules/wipe.png",
                                  std::string(png.begin(), png.end()));
  script_->PathList().Add("rules");
  FreezeOn(kRed, kBlue);
  ASSERT_TRUE(Run("\\scp,eff\\fdi,0,1000,\"wipe.png\""));
  EXPECT_EQ(Compositor().Kind(), TransitionKind::kWipeOut);
  Step(0);
  Step(500);
  const TARGB8888& frame = Frame();
  EXPECT_EQ(frame.Pixel(5, 0) & 0xFFFFFF, kRed & 0xFFFFFF);
  // The wipe is exact to 1/128.
  const uint32_t bottom = frame.Pixel(5, kHeight - 1);
  EXPECT_LE(bottom >> 16 & 0xFF, 2u);
  EXPECT_GE(bottom & 0xFF, 253u);
}

// Fading in from a colour ends with nothing left; fading out to it stays on screen.
TEST_F(ScreenCommandsTest, ColourFadesEndClearGoingInAndOpaqueGoingOut) {
  struct Row {
    const char* command;
    uint32_t halfWay;
    uint32_t end;
    TransitionKind kind;
  };
  const int p = 250 * 255 / 500;
  const Row rows[] = {
      {"\\fdi,2,500,$FF000000", Lerp255(0xFF000000u, 0, p), kWhite, TransitionKind::kNone},
      {"\\fdo,2,500,$FF000000", Lerp255(0, 0xFF000000u, p), 0xFF000000u,
       TransitionKind::kColourFade},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(Run(std::string("\\scp,eff\\i\\bg,$FFFFFF") + row.command));
    Step(0);
    Step(250);
    EXPECT_EQ(Frame().Pixel(3, 3), ColourOver(kWhite, row.halfWay)) << row.command;
    Step(300);
    EXPECT_EQ(Frame().Pixel(3, 3), row.end) << row.command;
    EXPECT_EQ(Compositor().Kind(), row.kind) << row.command;
  }
}

TEST_F(ScreenCommandsTest, SettingsAreAnsweredAndChannelsOutsideTheBanksRefused) {
  ASSERT_TRUE(Run("\\scp,eff\\mb,1\\dc,14\\sc,15\\cc,3"));
  const char* queries[] = {"\\?mb", "\\?dc", "\\?sc"};
  const int32_t answers[] = {1, 14, 15};
  for (size_t i = 0; i < std::size(queries); ++i) {
    ASSERT_TRUE(Run(queries[i]));
    EXPECT_EQ(Integer(), answers[i]) << queries[i];
  }
  EXPECT_FALSE(Run("\\dc,15"));
  EXPECT_FALSE(Run("\\sc,-1"));
  EXPECT_EQ(ReportedErrors(), (Lines{"\\dc:範囲外のチャンネルを指定しました",
                                     "\\sc:範囲外のチャンネルを指定しました"}));
  EXPECT_EQ(Compositor().SoundChannels(), (std::array<uint8_t, 2>{14, 15}));
  ASSERT_TRUE(Run("\\mb,2\\?mb"));
  EXPECT_EQ(Integer(), 0);
}

// The display objects are handed the camera's place before they advance, and draw shifted
// by it below the fixed layers.
TEST_F(ScreenCommandsTest, TheCameraMovesEasesAndResets) {
  ASSERT_TRUE(script_->Objects().Add(
      std::make_unique<TNaxObjectDataCustom>("picture", object_type::kImage, 1)));
  ASSERT_TRUE(Run("\\scp,cam\\p,100,50,0"));
  Step(16);
  ASSERT_TRUE(Run("\\?p"));
  EXPECT_EQ(Integer(0), 100);
  EXPECT_EQ(Integer(1), 50);
  EXPECT_EQ(script_->Objects().Find("picture")->Offset(), (ScreenPoint{100, 50}));
  ASSERT_TRUE(Run("\\mm,1\\?mm"));
  EXPECT_EQ(Integer(), 1);
  ASSERT_TRUE(Run("\\p,200,0,1000"));
  Step(500);
  ASSERT_TRUE(Run("\\?p"));
  EXPECT_EQ(Integer(0), 150);
  EXPECT_EQ(Integer(1), 25);
  ASSERT_TRUE(Run("\\i\\?p"));
  EXPECT_EQ(Integer(0), 0);
  EXPECT_EQ(Integer(1), 0);
}

// With its objects redirected to the game's, the system thread's "eff" and "cam" act on
// the game's screen.
TEST_F(ScreenCommandsTest, RedirectedObjectsCommandTheGameScreen) {
  CompositorStage childStage(Pictures(), kWidth, kHeight);
  ScriptCollaborators childServices = services_;
  childServices.parent = script_.get();
  childServices.stage = &childStage;
  TNaxScript child(*lookup_, log_, childServices);
  InstallSceneObjects(child.Types(), *sound_, movie_);
  ASSERT_TRUE(child.Init());
  ASSERT_TRUE(child.RunLine("\\srct,1\\scp,eff\\bg,$00FF00\\scp,cam\\p,7,8,0"));
  EXPECT_EQ(Compositor().Background(), 0xFF00FF00u);
  EXPECT_EQ(childStage.Compositor()->Background(), 0xFF000000u);
  stage_->AdvanceCamera(1);
  EXPECT_EQ(stage_->CameraOffset(), (ScreenPoint{7, 8}));
}

// An interpreter built without a screen still takes every command.
TEST_F(ScreenCommandsTest, WithoutAScreenTheCommandsAreTaken) {
  ScriptCollaborators bare = services_;
  bare.stage = nullptr;
  TNaxScript other(*lookup_, log_, bare);
  InstallSceneObjects(other.Types(), *sound_, movie_);
  ASSERT_TRUE(other.Init());
  ASSERT_TRUE(other.RunLine("\\scp,eff\\bg,$10\\c\\?c"));
  EXPECT_TRUE(other.RunLine("\\fdi,0,100\\fdo,2,50,$FF000000\\scp,cam\\p,1,2,0"));
  other.Step(100, true);
  other.Compose(RowParity::kEvery, true, TNaxScript::kNoLayerLimit);
  EXPECT_EQ(Compositor().Background(), 0xFF000000u) << "the game's screen is not touched";
}

}  // namespace
}  // namespace nax::testing
