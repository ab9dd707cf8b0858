// TCamera: the view offset that moves smoothly from one point to another, with a choice of
// easing curves in 10-bit fixed point; objects below the overlay layers are drawn shifted by it.
#pragma once

#include <cstdint>

namespace nax {

class Serializer;
class SharedRandom;

class TCamera {
 public:
  // Progress runs 0..kUnit over a move.
  static constexpr int64_t kUnit = 1024;

  explicit TCamera(SharedRandom& random) : random_(random) {}

  void MoveTo(int32_t x, int32_t y, int32_t time);
  void SetEasing(uint8_t kind) { easing_ = kind; }
  uint8_t Easing() const { return easing_; }
  void Update(int32_t step);
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t OffsetX() const { return -x_; }
  int32_t OffsetY() const { return -y_; }
  void Reset();
  // The 161-byte persistent block: the eight positions and times, the easing, 128 zeros.
  void Sync(Serializer& serializer);

 private:
  int32_t Ease(int32_t from, int32_t to, int64_t p);

  SharedRandom& random_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t fromX_ = 0;
  int32_t fromY_ = 0;
  int32_t toX_ = 0;
  int32_t toY_ = 0;
  int32_t elapsed_ = 0;
  int32_t duration_ = 0;
  uint8_t easing_ = 0;
};

}  // namespace nax
