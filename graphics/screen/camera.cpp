/*
 * Moves a view point between two positions over a set time: MoveTo takes the current position as
 * the start and restarts the clock, Update advances the clock and turns it into progress on the
 * 0..kUnit scale, and Ease maps that progress through the chosen curve. Sync passes every field
 * through one serializer in a fixed order.
 */
#include "graphics/screen/camera.h"

#include <algorithm>
#include <cmath>

#include "data/serializer.h"
#include "data/shared_random.h"
#include "graphics/core/rounding.h"

namespace nax {

namespace {

// (1 − t)^2.4 and t^2.4 on the 1024 scale: 1024^2.4 = 2^24.
int64_t Curve(int64_t p) { return RoundToInt(std::pow(double(p), 2.4) / 16384.0); }

// Positions are 32-bit, so every mix of two of them fits in 64 bits before the division.
int32_t Mix(int32_t from, int32_t to, int64_t weightOfTo) {
  return int32_t((from * (TCamera::kUnit - weightOfTo) + to * weightOfTo) / TCamera::kUnit);
}

}  // namespace

void TCamera::MoveTo(int32_t x, int32_t y, int32_t time) {
  fromX_ = x_;
  fromY_ = y_;
  toX_ = x;
  toY_ = y;
  elapsed_ = 0;
  duration_ = time;
}

void TCamera::Update(int32_t step) {
  // Elapsed time stops at the duration; a zero or negative duration sets progress to kUnit, so the
  // view jumps straight to the target.
  elapsed_ = int32_t(std::min<int64_t>(int64_t(elapsed_) + step, duration_));
  // In 64 bits: elapsed × 1024 overflows 32 bits after 35 minutes.
  const int64_t p =
      duration_ <= 0 ? kUnit : std::clamp<int64_t>(int64_t(elapsed_) * kUnit / duration_, 0, kUnit);
  x_ = Ease(fromX_, toX_, p);
  y_ = Ease(fromY_, toY_, p);
}

int32_t TCamera::Ease(int32_t from, int32_t to, int64_t p) {
  switch (easing_) {
    // Easing 0 holds the start and jumps at the end; 3 eases out, 4 eases in, and any unlisted
    // kind is linear.
    case 0:
      return p >= kUnit ? to : from;
    case 3:
      return Mix(from, to, kUnit - Curve(kUnit - p));
    case 4:
      return Mix(from, to, Curve(p));
    case 6: {
      // Easing 6 adds a random offset, scaled by the progress still left, so it dies out to zero
      // when the move ends.
      const int64_t shake = random_.Draw(-40);
      return int32_t(Mix(from, to, kUnit - Curve(kUnit - p)) + shake * (kUnit - p) / kUnit);
    }
    default:
      return Mix(from, to, p);
  }
}

void TCamera::Reset() {
  x_ = y_ = fromX_ = fromY_ = toX_ = toY_ = elapsed_ = duration_ = 0;
  easing_ = 0;
}

void TCamera::Sync(Serializer& serializer) {
  // The field order is the layout of the persistent block; reordering it changes what an existing
  // save reads back.
  for (int32_t* field : {&x_, &y_, &fromX_, &fromY_, &toX_, &toY_, &elapsed_, &duration_}) {
    serializer.I32(*field);
  }
  serializer.U8(easing_);
  serializer.Zeros(128);
}

}  // namespace nax
