/*
 * Plays small hand-built motions through TAnimationBmp and checks layer clocks, key actions, hit
 * testing, drawing, image filters, picture replacement and sound requests. Most tests load a file
 * through AnimationFixture, select motion 0 and advance time. They then read layer times, the hit
 * list or one drawn pixel. DrawnPixel renders the animation through a cell list onto an 8 × 8
 * screen. RecordingSound turns each sound request into text so that their order can be compared as
 * one string.
 */
#include <gtest/gtest.h>

#include "graphics/core/cell_list.h"
#include "graphics/objects/animation_sound.h"
#include "graphics/objects/image_filter.h"
#include "tests/graphics/objects/animation_fixture.h"

namespace nax::test {
namespace {

// Sets the action byte and the first two parameters; any further parameters keep their values.
TABMPKey WithAction(TABMPKey key, uint8_t action, uint8_t p1 = 0, uint8_t p2 = 0) {
  key.action = action;
  key.parameters[0] = p1;
  key.parameters[1] = p2;
  return key;
}

TEST(AnimationPlayer, TimeAdvancesInSlicesOfFiftyMilliseconds) {
  AnimationFixture f;
  // A 40 ms wait entered in the first slice swallows only part of the second.
  ASSERT_TRUE(f.Load(OneMotion({Layer({WithAction(Key(0), 10, 4), Key(1000)})})));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(120);
  // Worked: 120 ms is split into steps of 50, 50 and 20, and removing the 40 ms wait leaves 80.
  EXPECT_EQ(f.Time(0), 80);
}

TEST(AnimationPlayer, WaitHoldsTheLayerThenTheRestOfTheStepRuns) {
  AnimationFixture f;
  TABMPKey from = WithAction(Key(0, 1), 6, 2);
  from.geometryEasing = 1;
  TABMPKey to = Key(1000, 1);
  to.x = 100;
  ASSERT_TRUE(f.Load(OneMotion({Layer({from, to})})));
  f.animation.SelectMotion(0);
  // Action 6 with parameter 2 holds the layer. After 1500 ms x has only reached 5 of 100, and 1000
  // ms later it is halfway at 50.
  f.animation.AdvanceTime(1500);
  EXPECT_EQ(EvaluateLayer(f.animation.Data().motions[0].layers[0], f.Time(0), f.random).x, 5);
  f.animation.AdvanceTime(1000);
  EXPECT_EQ(EvaluateLayer(f.animation.Data().motions[0].layers[0], f.Time(0), f.random).x, 50);
}

TEST(AnimationPlayer, LoopsKeepTheOvershootUnlessLoopingToThemselves) {
  AnimationFixture f;
  // Action 1 jumps to the key whose index is its first parameter. Layer 0 loops from 200 back to
  // key 1, layer 1 targets its own key, and layer 2 targets a key that does not exist.
  ASSERT_TRUE(f.Load(OneMotion({Layer({Key(0), Key(100), WithAction(Key(200), 1, 1), Key(300)}),
                                Layer({Key(0), WithAction(Key(100), 1, 1), Key(300)}),
                                Layer({Key(0), WithAction(Key(100), 1, 9), Key(300)})})));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(230);
  EXPECT_EQ(f.Time(0), 130);  // back to key 1 with 30 ms over
  EXPECT_EQ(f.Time(1), 100);  // exactly at its own time
  EXPECT_EQ(f.Time(2), 230);  // a target beyond the keys does nothing
  EXPECT_FALSE(f.animation.IsFinished());
}

TEST(AnimationPlayer, MotionChangeBeyondTheMotionsStillAddsTheOvershootOnce) {
  AnimationFixture f;
  ASSERT_TRUE(f.Load(OneMotion(
      {Layer({Key(0), WithAction(Key(40), 5, 7), Key(5000)}), Layer({Key(0), Key(5000)})})));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(50);
  EXPECT_EQ(f.Time(0), 60);  // 50 + the 10 ms overshoot
  EXPECT_EQ(f.Time(1), 60);
  f.animation.AdvanceTime(50);
  EXPECT_EQ(f.Time(0), 110);  // the key fired once
  EXPECT_EQ(f.animation.CurrentMotion(), 0);
}

TEST(AnimationPlayer, MotionChangeSelectsTheTarget) {
  AnimationFixture f;
  // The key in motion 0 switches to motion 1 through action 5 with parameter 1. Motion 1 is a copy
  // with that action cleared, so it stays put.
  AnimationFile file = OneMotion({Layer({WithAction(Key(0), 5, 1), Key(1000)})});
  file.data.motions.push_back(file.data.motions[0]);
  file.data.motions[1].label = "*OnClick";
  file.data.motions[1].layers[0].keys[0].action = 0;
  ASSERT_TRUE(f.Load(file));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(20);
  EXPECT_EQ(f.animation.CurrentMotion(), 1);
  // FindMotion matches the label without regard to case here.
  EXPECT_EQ(f.animation.FindMotion("*onclick"), 1);
  EXPECT_EQ(f.Time(0), 20);
}

TEST(AnimationPlayer, TheLaterStartMarkerWins) {
  AnimationFixture f;
  ASSERT_TRUE(f.Load(
      OneMotion({Layer({Key(0), WithAction(Key(300), 2), WithAction(Key(700), 2), Key(1000)})})));
  f.animation.SelectMotion(0);
  EXPECT_EQ(f.Time(0), 700);
}

TEST(AnimationPlayer, LayersComeToRestOnTheirLastKeys) {
  AnimationFixture f;
  // The empty third layer does not keep the animation from finishing. The first layer rests at 100
  // while the second still runs.
  ASSERT_TRUE(f.Load(OneMotion({Layer({Key(0), Key(100)}), Layer({Key(0), Key(300)}), Layer({})})));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(200);
  EXPECT_EQ(f.Time(0), 100);
  EXPECT_FALSE(f.animation.IsFinished());
  f.animation.AdvanceTime(1000);
  EXPECT_EQ(f.Time(1), 300);
  EXPECT_TRUE(f.animation.IsFinished());
}

TEST(AnimationPlayer, HitListIsRebuiltAlsoWithoutTime) {
  AnimationFixture f;
  TABMPKey hit = Key(0, 6);
  // The kind 6 key spans 0..10 on each axis. The type 1 layer at x 100 moves the type 2 layer's
  // area to 100..110, with the right edge excluded.
  hit.right = 10;
  hit.bottom = 10;
  TABMPKey parent = Key(0, 1);
  parent.x = 100;
  ASSERT_TRUE(f.Load(OneMotion({Layer({parent, Key(1000, 1)}, 1), Layer({hit, Key(1000, 6)}, 2)})));
  f.animation.SelectMotion(0);
  // The hit list is built only by AdvanceTime, even when it is called with 0 ms.
  EXPECT_FALSE(f.animation.HitTest(105, 5));
  f.animation.AdvanceTime(0);
  EXPECT_TRUE(f.animation.HitTest(105, 5));
  EXPECT_FALSE(f.animation.HitTest(110, 5));
  EXPECT_FALSE(f.animation.HitTest(5, 5));
}

// The colour of pixel (0, 0) after drawing a red fill through the cell list.
uint32_t DrawnPixel(AnimationFixture& f) {
  TARGB8888CellDraw cells;
  cells.SetScreenSize(8, 8);
  f.animation.Draw(cells, 0, 0, 0, 255);
  cells.Render(0xFF000000, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
  // Alpha is forced to 0xFF so that only the colour is compared.
  return cells.Screen().Pixel(0, 0) | 0xFF000000;
}

TEST(AnimationPlayer, MessageOpacityFollowsLayersNamedAsPrefixes) {
  struct Case {
    const char* name;
    bool faded;
  };
  // With messageAlpha 0, a faded layer leaves the black background. The upper-case *MES and
  // *mesalpha count as faded, while *message2 and a name without the asterisk do not.
  for (Case c : {Case{"*message", true}, Case{"*MES", true}, Case{"*mesalpha", true},
                 Case{"*message2", false}, Case{"message", false}}) {
    AnimationFixture f;
    f.messageAlpha = 0;
    TABMPKey fill = Key(0, 1);
    fill.right = 8;
    fill.bottom = 8;
    // A kind 1 fill takes its colour from mul, here red.
    fill.mul = 0xFF0000;
    TABMPLayer10 layer = Layer({fill, Key(1000, 1)});
    layer.name = c.name;
    ASSERT_TRUE(f.Load(OneMotion({layer})));
    f.animation.SelectMotion(0);
    EXPECT_EQ(DrawnPixel(f), c.faded ? 0xFF000000u : 0xFFFF0000u) << c.name;
  }
}

TEST(AnimationPlayer, RectangleAnimationFillsItsRectangle) {
  AnimationFixture f;
  f.animation.SetRectAnimation(0, 0, 4, 4, 0xFF00FF00);
  f.animation.SelectMotion(0);
  // SetRectAnimation needs no loaded file, and the fill is still drawn 2500 ms later.
  f.animation.AdvanceTime(2500);
  EXPECT_EQ(DrawnPixel(f), 0xFF00FF00u);
}

}  // namespace
}  // namespace nax::test

namespace nax::test {
namespace {

// A 4 x 2 picture as a ".bmp" file: left half red, right half blue.
MemoryStream PictureFile() {
  TARGB8888 picture;
  picture.SetSize(4, 2);
  picture.FillRect({0, 0, 2, 2}, 0xFFFF0000);
  picture.FillRect({2, 0, 4, 2}, 0xFF0000FF);
  MemoryStream stream;
  picture.SaveBmpToStream(stream);
  // Rewound so that the loader reads from the start of the BMP data.
  stream.Seek(0);
  return stream;
}

TEST(AnimationPlayer, SinglePictureStandsAndSizesTheCanvas) {
  AnimationFixture f;
  MemoryStream file = PictureFile();
  ASSERT_TRUE(f.animation.LoadAnimation(file, "pics\\face.bmp"));
  // A .bmp name loads as a one-picture animation. The object name drops only the extension and the
  // canvas takes the picture's width. The built layer has a key at 1000 and a third key with
  // action 1.
  EXPECT_EQ(f.animation.ObjectName(), "pics\\face");
  EXPECT_EQ(f.animation.CanvasWidth(), 4);
  const auto& keys = f.animation.Data().motions[0].layers[0].keys;
  EXPECT_EQ(keys[1].time, 1000);
  EXPECT_EQ(keys[2].action, 1);
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(5000);
  EXPECT_FALSE(f.animation.IsFinished());  // it loops on its picture
  EXPECT_EQ(DrawnPixel(f), 0xFFFF0000u);
}

TEST(AnimationPlayer, FiltersWorkOnACopyAndFollowTheirString) {
  AnimationFixture f;
  MemoryStream file = PictureFile();
  ASSERT_TRUE(f.animation.LoadAnimation(file, "face.png.bmp"));
  const TARGB8888* loaded = f.animation.Image(0).picture;
  // The filter result lives in a separate filtered picture: its corner turns blue while the loaded
  // picture keeps red. An empty string makes Current return the loaded picture again.
  f.animation.SetImageFilter(0, "Mirror,1 \\ color,$FF00,9 // zoom,0,0,300");
  ASSERT_NE(f.animation.Image(0).filtered, nullptr);
  EXPECT_EQ(f.animation.Image(0).Current()->Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(loaded->Pixel(0, 0), 0xFFFF0000u);
  f.animation.SetImageFilter(0, "");
  EXPECT_EQ(f.animation.Image(0).Current(), loaded);
}

TEST(AnimationPlayer, BlurWithOneFieldBlursBothWays) {
  TARGB8888 expected, filtered;
  // Both images get the same white 4 × 4 square, and blur,6 with one field must equal Blur(6, 6)
  // pixel for pixel.
  for (TARGB8888* image : {&expected, &filtered}) {
    image->SetSize(16, 16);
    image->FillRect({6, 6, 10, 10}, 0xFFFFFFFF);
  }
  expected.Blur(6, 6);
  ApplyImageFilter(filtered, "blur,6");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(filtered.Pixel(x, y), expected.Pixel(x, y));
  }
}

}  // namespace
}  // namespace nax::test

namespace nax::test {
namespace {

// Records what the animation asks of the sound channels; the stream level is set by the test.
struct RecordingSound : AnimationSound {
  void LoadEffect(int channel, const WaveSamples&, std::string_view name) override {
    log += "load " + std::to_string(channel) + " " + std::string(name) + ";";
  }
  void SetVolume(int channel, int volume) override {
    log += "volume " + std::to_string(channel) + " " + std::to_string(volume) + ";";
  }
  void Play(int channel, bool looped) override {
    log += "play " + std::to_string(channel) + (looped ? " looped;" : ";");
  }
  void Stop(int channel) override { log += "stop " + std::to_string(channel) + ";"; }
  // Returns whatever level the test last set, for any channel.
  double StreamLevel(int) override { return level; }
  // Each call appends one entry ending in ';', so the log keeps the call order.
  std::string log;
  double level = 0;
};

// A sound entry as a WAV file of four silent stereo frames.
std::vector<uint8_t> SilentWave() {
  // A PCM WAV header. The RIFF size 36 + 16 covers the rest of the header plus 16 data bytes. A
  // byte rate of 44100 × 4 with a block of 4 is 16-bit stereo, so the 16 data bytes are four
  // frames.
  MemoryStream wave;
  wave.WriteBytes("RIFF");
  wave.WriteU32(36 + 16);
  wave.WriteBytes("WAVEfmt ");
  wave.WriteU32(16);
  wave.WriteU16(1);
  wave.WriteU16(2);
  wave.WriteU32(44100);
  wave.WriteU32(44100 * 4);
  wave.WriteU16(4);
  wave.WriteU16(16);
  wave.WriteBytes("data");
  wave.WriteU32(16);
  for (int i = 0; i < 8; ++i) wave.WriteI16(0);
  return wave.TakeBytes();
}

TEST(AnimationPlayer, SoundKeysPlayOnTheSoundChannelAndStopIt) {
  AnimationFixture f;
  RecordingSound sound;
  // A separate animation is built and given &sound, because the fixture's own animation has no
  // sound interface.
  TAnimationBmp animation({f.images, f.sounds, f.random, &sound, f.messageAlpha});
  // Action 8 plays the file's sound. With volume 200 set and parameter 128, the logged volume is
  // 100, and the third parameter 1 goes with the looped play.
  TABMPKey play = WithAction(Key(0), 8, 0, 128);
  play.parameters[2] = 1;
  AnimationFile file = OneMotion({Layer({play, WithAction(Key(100), 11), Key(200)})});
  file.sounds.push_back({"bell", 0, SilentWave()});
  MemoryStream stream(*WriteAnimationFile(file));
  ASSERT_TRUE(animation.LoadAnimation(stream, "chime.b"));
  ASSERT_NE(animation.Sound(0).samples, nullptr);
  animation.SetSoundChannel(3);
  animation.SetSoundVolume(200);
  animation.SelectMotion(0);
  animation.AdvanceTime(150);
  // The effect is loaded under the file stem joined to the sound's name, chime plus bell. The key
  // at 100 with action 11 stops it within the 150 ms.
  EXPECT_EQ(sound.log, "load 3 chimebell;volume 3 100;play 3 looped;stop 3;");
}

TEST(AnimationPlayer, LipSyncJumpsWhileTheLevelExceedsTheThreshold) {
  AnimationFixture f;
  RecordingSound sound;
  TAnimationBmp animation({f.images, f.sounds, f.random, &sound, f.messageAlpha});
  AnimationFile file = OneMotion({Layer({WithAction(Key(0), 4, 1), Key(1000), Key(2000)})});
  MemoryStream stream(*WriteAnimationFile(file));
  ASSERT_TRUE(animation.LoadAnimation(stream, "mouth.b"));
  animation.SelectMotion(0);
  // The level is compared on a 0 to 255 scale, so 32/255 sits at the threshold and 33/255 is just
  // above it.
  sound.level = 32 / 255.0;  // level 32 does not exceed the default threshold
  animation.AdvanceTime(50);
  EXPECT_EQ(animation.LayerTimes()[0], 50);
  sound.level = 33 / 255.0;
  animation.AdvanceTime(50);
  // Once the level is over the threshold, action 4 with parameter 1 moves the layer on, giving
  // 1100 instead of 100.
  EXPECT_EQ(animation.LayerTimes()[0], 1100);
}

}  // namespace
}  // namespace nax::test

namespace nax::test {
namespace {

TEST(AnimationPlayer, EntryActionsSetWaitsAndClocks) {
  struct Case {
    const char* what;
    uint8_t action;
    uint8_t p1;
    int32_t time0;  // layer 0 (which holds the key) after two 50 ms steps
    int32_t time1;  // layer 1, a plain 0..5000 ms layer
  };
  // Worked: the key is reached at 40 ms, 10 ms into the first 50 ms step. A 30 ms wait leaves
  // layer 0 at 100 − 30 = 70, and a one-second wait holds it at 40 + 10 = 50.
  const Case cases[] = {
      {"wait seconds", 6, 1, 50, 100}, {"wait hundredths", 10, 3, 70, 100},
      {"seek all", 12, 2, 2060, 2060},  // 2000 + the 10 ms overshoot, then one step
      {"align all", 13, 0, 100, 100},  {"stop all is running", 7, 0, 5000, 5000},
  };
  for (const Case& c : cases) {
    AnimationFixture f;
    ASSERT_TRUE(f.Load(OneMotion({Layer({Key(0), WithAction(Key(40), c.action, c.p1), Key(5000)}),
                                  Layer({Key(0), Key(5000)})})));
    f.animation.SelectMotion(0);
    f.animation.AdvanceTime(100);
    EXPECT_EQ(f.Time(0), c.time0) << c.what;
    EXPECT_EQ(f.Time(1), c.time1) << c.what;
  }
}

TEST(AnimationPlayer, RotatedKeyWithoutZoomDrawsAtFullSize) {
  AnimationFixture f;
  MemoryStream file = PictureFile();
  ASSERT_TRUE(f.animation.LoadAnimation(file, "face.bmp"));
  TABMPMotion10 motion;
  // The rotation key sets kind 4 but no zoom, and the picture must still cover the corner at full
  // size.
  motion.layers.assign(1, Layer({Key(0, 4), Key(1000, 4)}));
  motion.layers[0].keys[0].x = 2;  // centred on (2, 1): the 4 x 2 picture covers the screen corner
  motion.layers[0].keys[0].y = 1;
  AnimationFile rotated = OneMotion({});
  rotated.data.motions[0] = motion;
  MemoryStream bmp = PictureFile();
  // The BMP bytes become the embedded image; TakeBytes moves them out of the stream.
  rotated.images.push_back({"face", 0, bmp.TakeBytes()});
  ASSERT_TRUE(f.Load(rotated));
  f.animation.SelectMotion(0);
  EXPECT_EQ(DrawnPixel(f), 0xFFFF0000u);
}

TEST(AnimationPlayer, LayerWithoutKeysKeepsTheStackBalanced) {
  AnimationFixture f;
  TABMPKey fill = Key(0, 1);
  fill.right = 8;
  fill.bottom = 8;
  fill.mul = 0xFF0000;
  // An empty parent and its closing layer around nothing; the fill after them is unmoved.
  ASSERT_TRUE(f.Load(OneMotion({Layer({}, 1), Layer({}, 2), Layer({fill, Key(1000, 1)})})));
  f.animation.SelectMotion(0);
  f.animation.AdvanceTime(50);
  // Red at (0, 0) means the empty layers neither moved nor hid the fill.
  EXPECT_EQ(DrawnPixel(f), 0xFFFF0000u);
}

TEST(AnimationPlayer, ReplacedPicturesAreKeyedByTheirOwnNames) {
  AnimationFixture f;
  // Both animations load the same name, and replacing one's picture under the name part.bmp must
  // leave the other's 4-wide picture alone.
  TAnimationBmp other(f.Services());
  for (TAnimationBmp* animation : {&f.animation, &other}) {
    MemoryStream file = PictureFile();
    ASSERT_TRUE(animation->LoadAnimation(file, "same.bmp"));
  }
  TARGB8888 blue;
  blue.SetSize(1, 1);
  blue.FillRect({0, 0, 1, 1}, 0xFF0000FF);
  MemoryStream replacement;
  blue.SaveBmpToStream(replacement);
  replacement.Seek(0);
  ASSERT_TRUE(other.ReplaceImage(0, &replacement, "part.bmp"));
  EXPECT_EQ(other.Image(0).picture->Width(), 1);
  EXPECT_EQ(f.animation.Image(0).picture->Width(), 4);
  // An index past the single image, or a null stream, is refused.
  EXPECT_FALSE(other.ReplaceImage(1, &replacement, "part.bmp"));
  EXPECT_FALSE(other.ReplaceImage(0, nullptr, "part.bmp"));
}

}  // namespace
}  // namespace nax::test
