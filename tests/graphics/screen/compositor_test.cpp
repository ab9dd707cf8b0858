/*
 * Tests the screen compositor with a 16 × 8 screen. A hook builds the scene into the cell list and
 * calls Compose, and the compositor freezes a snapshot of it. It then runs cross-fades, rule
 * wipes, colour fades and animated transitions between that snapshot and the newly composed
 * screen, and presents, captures, saves and reloads the result. Most tests call FreezeAndChange to
 * snapshot the first scene and switch to the second. They then start a transition, call Update
 * with elapsed milliseconds, and call Scene so the compositor builds the picture it presents.
 * PresentedPicture is compared against whole-frame pixel vectors.
 */
#include "graphics/screen/compositor.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/memory_stream.h"
#include "graphics/core/pixel.h"
#include "graphics/core/png_writer.h"
#include "platform/headless/display.h"
#include "tests/graphics/objects/display_fixture.h"

namespace nax {
namespace {

constexpr int kW = 16;
constexpr int kH = 8;
// Passed as the depth, kFullScreen makes a freeze or transition take in the whole scene. A lower
// depth leaves the overlay at 400 alone.
constexpr int kEveryDepth = TNaxGraphic::kFullScreen;
constexpr uint32_t kBefore = 0xFF204080;
constexpr uint32_t kAfter = 0xFFC08040;
constexpr uint32_t kOverlay = 0xFF10F010;

using Pixels = std::vector<uint32_t>;

// Reads kW pixels from each of the kH rows into one flat vector, so whole frames compare with a
// single EXPECT_EQ.
Pixels Visible(const TARGB8888& picture) {
  Pixels pixels;
  for (int y = 0; y < kH; ++y) pixels.insert(pixels.end(), picture.Row(y), picture.Row(y) + kW);
  return pixels;
}

void Fill(TARGB8888& picture, uint32_t colour) {
  picture.SetSize(kW, kH);
  picture.FillRect({0, 0, kW, kH}, colour);
  picture.MarkChanged();
}

// A scene of a full-screen picture at depth 100 and an opaque overlay over the top half at
// depth 400 (the message window's place), drawn by the hook as the interpreter would.
class CompositorTest : public ::testing::Test, public test::DisplayFixture {
 protected:
  // The hook forwards the row parity and the depth limit to Scene and ignores its bool argument.
  CompositorTest()
      : graphic_([this](RowParity rows, bool, int limit) { Scene(rows, limit); }, Image()) {
    graphic_.SetScreenSize(kW, kH);
    Fill(before_, kBefore);
    Fill(after_, kAfter);
    Fill(overlay_, kOverlay);
  }

  // Adds the current scene picture at depth 100 and, when withOverlay_ is set, the overlay over
  // the top half at depth 400. It then composes with the given parity and limit. Tests call it
  // after each Update so the presented picture reflects the new progress.
  void Scene(RowParity rows = RowParity::kEvery, int limit = kEveryDepth) {
    graphic_.Cells().AddImage(0, 0, {}, scene_, 0, 100, {0, 0, kW, kH});
    if (withOverlay_) graphic_.Cells().AddImage(0, 0, {}, &overlay_, 0, 400, {0, 0, kW, kH / 2});
    graphic_.Compose(rows, limit);
  }

  // Freezes the composed scene, then changes the scene; the frozen picture.
  Pixels FreezeAndChange(int depth) {
    Scene();
    Pixels snapshot = Visible(graphic_.Cells().Screen());
    // Freeze snapshots what is composed now. Switching scene_ to after_ and composing again gives
    // the transition its target screen.
    graphic_.Freeze(depth);
    scene_ = &after_;
    Scene();
    return snapshot;
  }

  // "rule.png": blue rising from 0 at the left to 255 at the right.
  void UseGradientRule() {
    TARGB8888 gradient;
    gradient.SetSize(kW, kH);
    for (int y = 0; y < kH; ++y) {
      // x × 17 runs the blue byte from 0 at x 0 to 255 at x 15, and the other channels stay 0.
      for (int x = 0; x < kW; ++x) gradient.Row(y)[x] = 0xFF000000u | uint32_t(x * 17);
    }
    // The PNG goes into the fixture's file table, so CrossFade can load it by name.
    files["rule.png"] = EncodePng(gradient);
  }

  // "wipe.b": its first picture (a red placeholder) over the whole screen for a second.
  void UseAnimatedTransition() {
    TABMPKey shown = test::Key(0, uint8_t(KeyKind::kImage));
    shown.source = {0, 0, kW, kH};
    // A copy of the key with time 1000 ends the layer, so the animation lasts one second.
    TABMPKey end = shown;
    end.time = 1000;
    AnimationFile file = test::OneMotion({test::Layer({shown, end})});
    file.data.width = kW;
    file.data.height = kH;
    file.images.push_back({"placeholder", 0, test::PictureBytes(kW, kH, 0xFFFF0000)});
    files["wipe.b"] = *WriteAnimationFile(file);
  }

  TNaxGraphic graphic_;
  TARGB8888 before_, after_, overlay_;
  // scene_ points at before_ until FreezeAndChange switches it to after_.
  TARGB8888* scene_ = &before_;
  bool withOverlay_ = false;
};

void FromPixels(const Pixels& pixels, TARGB8888& picture) {
  picture.SetSize(kW, kH);
  std::copy(pixels.begin(), pixels.end(), picture.Pixels());
}

struct QuarterCase {
  const char* name;
  int kind;  // 2, 3: cross-fades; 8: colour fade with `selector`
  int selector;
};

// What the work picture must be: the image operations applied to the composed pictures.
Pixels ExpectedWork(const QuarterCase& c, int p, const Pixels& snapshot, const Pixels& screen) {
  TARGB8888 from, to, expected;
  FromPixels(snapshot, from);
  FromPixels(screen, to);
  expected.SetSize(kW, kH);
  const Rect all{0, 0, kW, kH};
  if (c.kind == 2 || c.kind == 3) {
    // Kind 2 weights the mix by 255 − p and kind 3 by p, so the two run in opposite directions
    // between the snapshot and the screen.
    from.CrossFade(&expected, &to, c.kind == 2 ? 255 - p : p, 0, 0, all);
    return Visible(expected);
  }
  // A colour fade after a freeze starts from the freeze's opaque black.
  const uint32_t colour = Lerp255(0xFF000000, 0x80FF2040, p);
  // A selector above 6, or a colour whose alpha is 0, leaves the screen as it is. Otherwise the
  // blend receives selector + 2.
  if (c.selector > 6 || colour >> 24 == 0) return screen;
  to.BlendColourInto(&expected, all, colour, c.selector + 2);
  return Visible(expected);
}

TEST_F(CompositorTest, FullScreenTransitionsAtQuarterPoints) {
  const QuarterCase cases[] = {
      {"fade out of the snapshot", 2, 0}, {"fade back into the snapshot", 3, 0},
      {"colour fade, alpha blend", 8, 0}, {"colour fade, multiply", 8, 2},
      {"colour fade, add", 8, 6},         {"colour fade, selector that draws nothing", 8, 9}};
  for (const QuarterCase& c : cases) {
    for (int t : {0, 250, 500, 750}) {
      // ResetAll runs before each case and time, so every run starts without a freeze or
      // transition.
      graphic_.ResetAll();
      scene_ = &before_;
      FreezeAndChange(kEveryDepth);
      if (c.kind == 2) graphic_.CrossFade(1000, kEveryDepth, "");
      if (c.kind == 3) graphic_.CrossFadeBack(1000, kEveryDepth, "");
      if (c.kind == 8) graphic_.ColourFade(1000, kEveryDepth, c.selector, 0x80FF2040);
      graphic_.Update(t);
      Scene();
      // Progress is t × 255 / 1000, truncated: 250 ms gives 63, 500 gives 127 and 750 gives 191.
      const int p = t * 255 / 1000;
      ASSERT_EQ(graphic_.Progress(), p);
      // The snapshot is all kBefore and the changed screen all kAfter, matching the flat pictures
      // that FreezeAndChange composes.
      const Pixels snapshot(kW * kH, kBefore), screen(kW * kH, kAfter);
      EXPECT_EQ(Visible(graphic_.PresentedPicture()), ExpectedWork(c, p, snapshot, screen))
          << c.name << " at " << t;
    }
  }
}

TEST_F(CompositorTest, WipeFromAGradientRuleSwitchesTheBrightestPixelsFirst) {
  UseGradientRule();
  FreezeAndChange(kEveryDepth);
  graphic_.CrossFade(1000, kEveryDepth, "rule.png");
  // Naming a rule picture turns CrossFade into a wipe instead of a cross-fade.
  ASSERT_EQ(graphic_.Kind(), TransitionKind::kWipeOut);
  graphic_.Update(500);
  Scene();
  // The shown colour is what the display takes: alpha is left out.
  const TARGB8888& shown = graphic_.PresentedPicture();
  // At half progress, the right-hand pixels, where the rule is brightest, already show kAfter
  // within 2. The leftmost column, where the rule is 0, still shows kBefore exactly.
  EXPECT_NEAR(int(shown.Pixel(kW - 2, 3) & 0xFF), int(kAfter & 0xFF), 2);
  EXPECT_NEAR(int(shown.Pixel(kW - 2, 3) >> 16 & 0xFF), int(kAfter >> 16 & 0xFF),
              2);  // the wipe is exact to 1/128
  EXPECT_EQ(shown.Pixel(0, 3) & 0xFFFFFF, kBefore & 0xFFFFFF);
  // The second 500 ms reaches the duration, which ends the wipe and leaves the changed screen.
  graphic_.Update(500);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kAfter));
}

TEST_F(CompositorTest, AnimatedTransitionShowsTheSnapshotAboveEverythingUntilItsAnimationEnds) {
  UseAnimatedTransition();
  const Pixels snapshot = FreezeAndChange(kEveryDepth);
  withOverlay_ = true;                      // the message window at 400 stays below the animation
  graphic_.CrossFade(5000, 300, "wipe.b");  // its depth is the object's, whatever is asked
  graphic_.Update(500);
  Scene();
  // Halfway through the one-second animation, the presented frame is still the snapshot, even
  // though the overlay is now in the scene.
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), snapshot);
  graphic_.Update(499);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kAnimation);
  graphic_.Update(1);  // the animation's end, long before the duration
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
  Scene();
  // Once the animation has ended the scene composes normally. Its last pixel lies in the bottom
  // half, below the overlay, and is kAfter.
  EXPECT_EQ(Visible(graphic_.PresentedPicture())[size_t(kW * kH - 1)], kAfter);

  graphic_.CrossFadeBack(5000, kEveryDepth, "wipe.b");  // only forwards
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
  graphic_.CrossFade(5000, kEveryDepth, "missing.b");  // nothing to play: ends at once
  graphic_.Update(16);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
}

TEST_F(CompositorTest, FadeBackEndsFrozenUntilEnded) {
  const Pixels snapshot = FreezeAndChange(kEveryDepth);
  // The 400 ms fade back is over within Update(1000). Even so, the kind stays kFreeze and the
  // snapshot stays on show until EndTransition.
  graphic_.CrossFadeBack(400, kEveryDepth, "");
  graphic_.Update(1000);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kFreeze);
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), snapshot);
  graphic_.EndTransition();
  // Right after EndTransition the cell screen holds the snapshot. Only the next Scene shows
  // after_.
  EXPECT_EQ(Visible(graphic_.Cells().Screen()), snapshot);
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kAfter));
}

TEST_F(CompositorTest, OpaqueColourFadeStaysAndTransparentOneEnds) {
  Scene();
  // A fade to an opaque colour outlasts its 100 ms and keeps covering the screen with that colour.
  graphic_.ColourFade(100, kEveryDepth, 0, 0xFF0000FF);
  graphic_.Update(500);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kColourFade);
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, 0xFF0000FF));
  // A fade to alpha 0 ends exactly when its 100 ms have passed, and the plain scene shows through
  // again.
  graphic_.ColourFade(100, kEveryDepth, 0, 0x000000FF);
  graphic_.Update(99);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kColourFade);
  graphic_.Update(1);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kBefore));
}

TEST_F(CompositorTest, ColourFadeThatDrawsNothingShowsTheScreen) {
  Scene();
  graphic_.ColourFade(1000, kEveryDepth, 0, 0xFF000000);  // starts at alpha 0
  Scene();
  // With no freeze and the fade at progress 0, nothing is blended, so the presented frame is the
  // plain scene.
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kBefore));
}

TEST_F(CompositorTest, TransitionAtADepthLeavesDeeperCellsAlone) {
  withOverlay_ = true;
  FreezeAndChange(300);
  graphic_.CrossFade(1000, 300, "");
  graphic_.Update(500);
  Scene();
  const TARGB8888& shown = graphic_.PresentedPicture();
  // A transition limited to depth 300 is drawn into the cell screen itself rather than into a
  // separate work picture.
  EXPECT_EQ(&shown, &graphic_.Cells().Screen());
  // Rows 0 to 3 are the overlay at depth 400 and stay untouched. The rows from kH / 2 down show a
  // mix that is neither kBefore nor kAfter.
  EXPECT_EQ(shown.Pixel(3, 0), kOverlay);
  EXPECT_EQ(shown.Pixel(3, kH / 2 - 1), kOverlay);
  EXPECT_NE(shown.Pixel(3, kH / 2), kAfter);
  EXPECT_NE(shown.Pixel(3, kH / 2), kBefore);
}

TEST_F(CompositorTest, FreezeAtADepthSnapsOnlyWhatLiesBelowIt) {
  withOverlay_ = true;
  Scene();
  // Freeze at 300 snapshots only the depth-100 picture, and the screen keeps the overlay straight
  // away.
  graphic_.Freeze(300);
  // The screen holds everything again at once.
  EXPECT_EQ(graphic_.Cells().Screen().Pixel(2, 0), kOverlay);
  withOverlay_ = false;
  scene_ = &after_;
  Scene();
  // With the overlay gone and the scene changed, the presented frame is still the frozen kBefore
  // everywhere.
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kBefore));
}

TEST_F(CompositorTest, InterlacedCrossFadeWritesOneParityPerFrame) {
  FreezeAndChange(kEveryDepth);
  graphic_.CrossFade(1000, kEveryDepth, "");
  graphic_.Update(500);
  // An even-parity frame writes the mix only into the even rows. The odd rows differ until the
  // odd-parity frame fills them with the same mix.
  Scene(RowParity::kEven);
  const uint32_t mixed = graphic_.PresentedPicture().Pixel(0, 0);
  EXPECT_NE(mixed, kBefore);
  EXPECT_NE(mixed, kAfter);
  for (int y = 1; y < kH; y += 2) EXPECT_NE(graphic_.PresentedPicture().Pixel(0, y), mixed);
  Scene(RowParity::kOdd);
  for (int y = 0; y < kH; ++y) EXPECT_EQ(graphic_.PresentedPicture().Pixel(0, y), mixed);
}

TEST_F(CompositorTest, ProgressHoldsOverHours) {
  graphic_.ColourFade(3 * 3600 * 1000, kEveryDepth, 0, 0xFF000000);
  // 2.5 of 3 hours gives 255 × 9000000 / 10800000 = 212.5, truncated to 212. The exact result
  // shows the product with 255 did not wrap.
  graphic_.Update(2 * 3600 * 1000 + 1800 * 1000);  // × 255 leaves 32 bits after 2.3 hours
  EXPECT_EQ(graphic_.Progress(), 212);
}

TEST_F(CompositorTest, PresentCaptureAndThumbnailShowTheVisibleFrame) {
  platform::HeadlessDisplay display;
  ASSERT_TRUE(display.Open(kW, kH));
  // The background colour set here is what the display paints in the bars beside the frame.
  graphic_.SetBackground(0x123456);
  FreezeAndChange(kEveryDepth);
  for (bool fading : {false, true}) {
    if (fading) {
      graphic_.CrossFade(1000, kEveryDepth, "");
      graphic_.Update(300);
    }
    Scene();
    const Pixels shown = Visible(graphic_.PresentedPicture());
    graphic_.Present(display, false, RowParity::kEvery);
    EXPECT_EQ(display.BarColour(), 0x123456u);  // the bars beside the frame match it
    const auto frame = display.LastFrame();
    // Alpha is forced on each displayed pixel, so only the colour channels must match the
    // presented frame.
    for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(frame[i] | 0xFF000000u, shown[i]) << i;

    MemoryStream capture;
    // The capture reads back as a picture of screen size equal to the presented frame, both when
    // still and mid-fade.
    ASSERT_TRUE(graphic_.CaptureToStream(capture));
    capture.Seek(0);
    TARGB8888 read;
    ASSERT_TRUE(read.LoadFromStream(capture, "capture.bmp").Loaded());
    ASSERT_EQ(read.Width(), kW);
    ASSERT_EQ(read.Height(), kH);
    EXPECT_EQ(Visible(read), shown);

    // The 4 × 2 thumbnail's corner pixel equals the frame's first pixel, because every frame here
    // is one colour.
    const std::unique_ptr<TARGB8888> thumbnail = graphic_.Thumbnail(4, 2);
    ASSERT_EQ(thumbnail->Width(), 4);
    EXPECT_EQ(thumbnail->Pixel(3, 1), shown[0]);
  }
}

// Looks for a picture name anywhere in the raw saved bytes.
bool Holds(const MemoryStream& stream, std::string_view text) {
  return stream.View().find(text) != std::string_view::npos;
}

// Compares the three colour channels of every pixel with the colour, within 3, and leaves alpha
// out. It is used on pictures restored from saved state.
void ExpectNear(const Pixels& actual, uint32_t colour) {
  for (uint32_t pixel : actual) {
    for (int shift : {0, 8, 16}) {
      ASSERT_NEAR(int(pixel >> shift & 0xFF), int(colour >> shift & 0xFF), 3) << std::hex << pixel;
    }
  }
}

TEST_F(CompositorTest, SaveWithoutTransitionHoldsOnlyTheScreen) {
  Scene();
  MemoryStream stream;
  ASSERT_TRUE(graphic_.SaveState(stream));
  // Without a transition, only the screen picture is named in the saved state.
  EXPECT_TRUE(Holds(stream, "Buffer.jpg"));
  EXPECT_FALSE(Holds(stream, "Capture.jpg"));
  MemoryStream objectBlock;
  ASSERT_TRUE(TImageLib(Image()).SaveState(objectBlock));
  // The state block, the transition object's, then the first picture's name.
  EXPECT_EQ(stream.Bytes()[2209 + objectBlock.Size()], 10);

  // The loaded compositor's hook draws nothing, so its screen can only come from the saved
  // picture.
  TNaxGraphic loaded([](RowParity, bool, int) {}, Image());
  loaded.SetScreenSize(kW, kH);
  stream.Seek(0);
  ASSERT_TRUE(loaded.LoadState(stream));
  EXPECT_EQ(loaded.Kind(), TransitionKind::kNone);
  ExpectNear(Visible(loaded.Cells().Screen()), kBefore);
}

TEST_F(CompositorTest, SaveDuringAFreezeRestoresTheFrozenPicture) {
  FreezeAndChange(kEveryDepth);
  MemoryStream stream;
  ASSERT_TRUE(graphic_.SaveState(stream));
  // During a freeze, both the snapshot picture and the screen picture are saved.
  EXPECT_TRUE(Holds(stream, "Capture.jpg"));
  EXPECT_TRUE(Holds(stream, "Buffer.jpg"));

  scene_ = &after_;
  graphic_.EndTransition();
  stream.Seek(0);
  // Loading after EndTransition brings the freeze and its snapshot back, although scene_ now shows
  // after_.
  ASSERT_TRUE(graphic_.LoadState(stream));
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kFreeze);
  Scene();
  ExpectNear(Visible(graphic_.PresentedPicture()), kBefore);
  graphic_.EndTransition();
  Scene();
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), Pixels(kW * kH, kAfter));
}

TEST_F(CompositorTest, SavingLeavesARunningWipesRuleMapAlone) {
  UseGradientRule();
  FreezeAndChange(kEveryDepth);
  graphic_.CrossFade(1000, kEveryDepth, "rule.png");
  graphic_.Update(500);
  Scene();
  const Pixels before = Visible(graphic_.PresentedPicture());
  MemoryStream stream;
  ASSERT_TRUE(graphic_.SaveState(stream));
  Scene();
  // SaveState must leave the running wipe untouched, so the next Scene presents the same mid-wipe
  // frame.
  EXPECT_EQ(Visible(graphic_.PresentedPicture()), before);
}

TEST_F(CompositorTest, SavedAnimatedTransitionResumesWhereItWasOverTheSavedSnapshot) {
  UseAnimatedTransition();
  FreezeAndChange(kEveryDepth);
  graphic_.CrossFade(5000, kEveryDepth, "wipe.b");
  graphic_.Update(300);
  MemoryStream stream;
  ASSERT_TRUE(graphic_.SaveState(stream));

  graphic_.EndTransition();
  stream.Seek(0);
  ASSERT_TRUE(graphic_.LoadState(stream));
  ASSERT_EQ(graphic_.Kind(), TransitionKind::kAnimation);
  Scene();
  // After the reload the saved snapshot is shown, not the animation's red placeholder. Of the
  // animation's 1000 ms, 300 have run, so the remaining 700 end it exactly.
  ExpectNear(Visible(graphic_.PresentedPicture()), kBefore);  // not the placeholder
  graphic_.Update(699);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kAnimation);
  graphic_.Update(1);
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
}

TEST_F(CompositorTest, DamagedStateLoadsAsSomethingDefined) {
  Scene();
  MemoryStream saved;
  ASSERT_TRUE(graphic_.SaveState(saved));
  // The two offsets index the stored kind byte and the four-byte duration. Setting 0x80 in the
  // duration's last byte makes it negative, because the value is little-endian.
  constexpr size_t kKindOffset = 4 + 1 + 128;
  constexpr size_t kDurationOffset = kKindOffset + 1 + 4;
  // Stored kinds 6 and 7 load as kFadeOut and kFadeBack, and an unknown 77 loads as kNone. Each,
  // even with a negative duration, loads with progress 0 and survives an Update and a Scene.
  for (const auto& [stored, expected] : {std::pair{6, TransitionKind::kFadeOut},
                                         {7, TransitionKind::kFadeBack},
                                         {77, TransitionKind::kNone}}) {
    std::vector<uint8_t> bytes = saved.Bytes();
    bytes[kKindOffset] = uint8_t(stored);
    bytes[kDurationOffset + 3] = 0x80;  // a negative duration
    MemoryStream stream(bytes);
    ASSERT_TRUE(graphic_.LoadState(stream));
    EXPECT_EQ(graphic_.Kind(), expected) << stored;
    EXPECT_EQ(graphic_.Progress(), 0);
    graphic_.Update(16);
    Scene();
  }
  // A block cut 10 bytes short fails to load and leaves no transition running.
  std::vector<uint8_t> cut(saved.Bytes().begin(), saved.Bytes().end() - 10);
  MemoryStream shortStream(cut);
  EXPECT_FALSE(graphic_.LoadState(shortStream));
  EXPECT_EQ(graphic_.Kind(), TransitionKind::kNone);
}

}  // namespace
}  // namespace nax
