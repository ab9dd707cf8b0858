/*
 * Checks how animation keys are evaluated: the easing curves between two keys, the random shake,
 * whole-cell stepping, colour interpolation, values before the first key, and the stack that
 * combines parent keys into children. Ease takes an easing code, four neighbouring values and a
 * fraction, and draws from a shared random sequence when the curve needs it. EvaluateLayer finds
 * the keys around a time and returns the blended result, while TKeyStack holds pushed parent keys
 * and applies them to a child.
 */
#include "graphics/objects/key_evaluation.h"

#include <gtest/gtest.h>

#include "data/shared_random.h"
#include "graphics/objects/layer_stack.h"

namespace nax {
namespace {

TEST(KeyEvaluation, EasingsOfTwoKeysAtAQuarter) {
  struct Case {
    Easing easing;
    int32_t expected;
  };
  // At a quarter of the way from 0 to 100: hold stays at 0, linear and hermite give 25, spline 32,
  // ease-out 50 and ease-in 4.
  const Case cases[] = {{Easing::kHold, 0},     {Easing::kLinear, 25}, {Easing::kSpline, 32},
                        {Easing::kEaseOut, 50}, {Easing::kEaseIn, 4},  {Easing::kHermite, 25}};
  SharedRandom random;
  // The outer points equal the inner ones, as a curve sees them at a layer's first and last keys.
  const EasingPoints points{0, 0, 100, 100};  // neighbours clamp to the two keys
  for (const Case& c : cases) {
    EXPECT_EQ(Ease(uint8_t(c.easing), points, 0.25f, random), c.expected) << int(c.easing);
  }
}

TEST(KeyEvaluation, ShakeSettlesOnTheNextKey) {
  SharedRandom random;
  EXPECT_EQ(Ease(uint8_t(Easing::kShake), {0, 0, 100, 100}, 1.0f, random), 100);
  // Even when it settles exactly on the target, the shake uses one draw from the sequence.
  EXPECT_EQ(random.Position(), 1u);
}

TEST(KeyEvaluation, WholeCellsStepAcrossASheet) {
  TABMPLayer10 layer;
  layer.keys.resize(2);
  // Geometry easing 7 moves in whole cells: both keys are 32 wide, and x goes from 0 to 96.
  layer.keys[0] = {.time = 0, .kind = 1, .right = 32, .bottom = 32, .geometryEasing = 7};
  layer.keys[1] = {.time = 1000, .kind = 1, .x = 96, .right = 128, .bottom = 32};
  SharedRandom random;
  EvaluatedKey half = EvaluateLayer(layer, 500, random);
  // Linear would give x 48 at 500 ms; it is rounded down to the cell at 32, and right keeps the 32
  // width.
  EXPECT_EQ(half.x, 32);
  EXPECT_EQ(half.right, 64);
  // At 999 ms linear would be almost 96, but the cell stays at 64 until the key is reached.
  EXPECT_EQ(EvaluateLayer(layer, 999, random).x, 64);
}

TEST(KeyEvaluation, ColoursMoveOnlyWhenInterpolated) {
  TABMPLayer10 layer;
  layer.keys.resize(2);
  layer.keys[0] = {.time = 0, .mul = 0, .alpha = 0, .colourInterpolation = 1};
  layer.keys[1] = {.time = 100, .mul = 0xFFFFFF, .alpha = 255};
  SharedRandom random;
  EvaluatedKey e = EvaluateLayer(layer, 50, random);
  // With interpolation 1 each channel is blended by w = 127, so the mul colour gives 0x7F in each
  // of its three channels.
  EXPECT_EQ(e.alpha, 127);  // w = floor(0.5 x 255) = 127
  EXPECT_EQ(e.mul, 0x7F7F7Fu);
  layer.keys[0].colourInterpolation = 2;
  // Interpolation 2 holds the first key's colour and alpha until the next key.
  EXPECT_EQ(EvaluateLayer(layer, 50, random).alpha, 0);
}

TEST(KeyEvaluation, BeforeTheFirstKeyIsAllZero) {
  TABMPLayer10 layer;
  layer.keys.assign(1, TABMPKey{.time = 100, .kind = 1});
  SharedRandom random;
  // Before the first key's time every field is zero, not the key's values.
  EXPECT_EQ(EvaluateLayer(layer, 99, random), EvaluatedKey{});
  layer.keys.clear();
  // A layer with no keys has no current key, reported as -1.
  EXPECT_EQ(CurrentKey(layer, 0), -1);
}

TEST(KeyStack, IgnoredPushIsMatchedByItsPop) {
  TKeyStack stack;
  EvaluatedKey parent{.x = 10, .mul = 0xFFFFFFFF, .alpha = 255};
  // One push more than the stack holds: the extra one is ignored.
  for (int i = 0; i < TKeyStack::kCapacity + 1; ++i)
    stack.Push(i == 0 ? parent : EvaluatedKey{.mul = 0xFFFFFFFF, .alpha = 255});
  // The first pop matches the ignored push and pops nothing, so after kCapacity pops the outermost
  // parent is still on the stack.
  for (int i = 0; i < TKeyStack::kCapacity; ++i) stack.Pop();
  EvaluatedKey child{.mul = 0xFFFFFFFF, .alpha = 255};
  stack.Apply(child);
  EXPECT_EQ(child.x, 10);  // the outer parent survived
}

}  // namespace
}  // namespace nax
