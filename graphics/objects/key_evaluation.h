// A layer evaluated at its clock: the current key, the fraction towards the next key, and
// every value moved by its easing (hold, linear, spline, ease-out, ease-in, Hermite, shake,
// whole cells), in single precision with ties to even.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/objects/animation_tables.h"

namespace nax {

class SharedRandom;

struct EvaluatedKey {
  int32_t kind = 0;
  int32_t blendMode = 0;
  int32_t image = 0;
  int32_t image2 = 0;
  int32_t sourceLeft = 0;
  int32_t sourceTop = 0;
  int32_t sourceRight = 0;
  int32_t sourceBottom = 0;
  uint32_t valueA = 0;
  uint32_t valueB = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t depth = 0;
  int32_t angle = 0;  // 1/4096 of a turn
  uint32_t add = 0;
  uint32_t mul = 0;
  int32_t alpha = 0;
  int32_t action = 0;
  std::array<int32_t, 4> parameters{};
  bool operator==(const EvaluatedKey&) const = default;
};

enum class Easing : uint8_t {
  kHold = 0,
  kLinear = 1,
  kSpline = 2,
  kEaseOut = 3,
  kEaseIn = 4,
  kHermite = 5,
  kShake = 6,
  kWholeCells = 7,
};

// The four values around the current key: before, at, after, and the one after that.
struct EasingPoints {
  float previous = 0;
  float current = 0;
  float next = 0;
  float afterNext = 0;
};

// The eased value at fraction f (0..1), rounded; shake draws once from `random`.
int32_t Ease(uint8_t easing, const EasingPoints& points, float f, SharedRandom& random);

// The blend mode of a key's selector.
int32_t BlendMode(uint8_t selector);

// A clock value in the 32-bit range: sums of extreme key times saturate.
inline int32_t ClampTime(int64_t ms) {
  return int32_t(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}

// The key current at time t: the last whose time is at most t, or -1.
int CurrentKey(const TABMPLayer10& layer, int64_t t);

EvaluatedKey EvaluateLayer(const TABMPLayer10& layer, int64_t t, SharedRandom& random);

}  // namespace nax
