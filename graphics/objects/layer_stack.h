// The two small stacks of the player: TKeyStack combines parent and child layers while a
// frame is walked, THitStack holds the hit rectangles of the last step.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/objects/key_evaluation.h"

namespace nax {

class TKeyStack {
 public:
  static constexpr int kCapacity = 31;

  void Clear() {
    count_ = 0;
    ignored_ = 0;
  }
  // Ignored when full; the ignored push is then matched by its closing pop.
  void Push(const EvaluatedKey& key);
  // key := key combined with the top entry, when there is one.
  void Apply(EvaluatedKey& key) const;
  void Pop();
  int Count() const { return count_; }

 private:
  std::array<EvaluatedKey, kCapacity> entries_{};
  int count_ = 0;
  int ignored_ = 0;
};

// e combined with a stack entry s; `moveEdges` also moves right and bottom.
void CombineKeys(EvaluatedKey& e, const EvaluatedKey& s, bool moveEdges);

struct HitRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t depth = 0;
};

class THitStack {
 public:
  static constexpr int kCapacity = 31;

  void Clear() { count_ = 0; }
  // Ignored when full and for an empty point rectangle (right = left and bottom = top).
  void Add(const HitRect& rect);
  bool Contains(int x, int y) const;
  int Count() const { return count_; }
  const HitRect& operator[](int i) const { return rects_[size_t(i)]; }

 private:
  std::array<HitRect, kCapacity> rects_{};
  int count_ = 0;
};

}  // namespace nax
