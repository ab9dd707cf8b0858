/*
 * Merges nested layer keys and records hit rectangles. Each pushed key is stored already combined
 * with the entry below it, so the top entry holds the running sum of every open layer, and Apply
 * folds that sum into a child key. Pops match pushes one for one, and pushes dropped at capacity
 * are cancelled first.
 */
#include "graphics/objects/layer_stack.h"

#include <algorithm>

namespace nax {
namespace {

// Saturating sum per byte: 0xF0 plus 0x20 gives 0xFF in that byte instead of carrying into the
// next one.
uint32_t AddChannels(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t channel = std::min(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 255u);
    sum |= channel << shift;
  }
  return sum;
}

// Product per byte scaled back by integer division: 0x80 × 0x80 / 255 gives 0x40, and 0xFF leaves
// a byte unchanged.
uint32_t MultiplyChannels(uint32_t a, uint32_t b) {
  uint32_t product = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    product |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255) << shift;
  }
  return product;
}

}  // namespace

void CombineKeys(EvaluatedKey& e, const EvaluatedKey& s, bool moveEdges) {
  e.x += s.x;
  e.y += s.y;
  if (moveEdges) {
    e.right += s.x;
    e.bottom += s.y;
  }
  e.depth += s.depth;
  e.angle += s.angle;
  e.sourceLeft += s.sourceLeft;
  // The source rectangle moves as a whole: both of its edges shift by the entry's left and top.
  e.sourceRight += s.sourceLeft;
  e.sourceTop += s.sourceTop;
  e.sourceBottom += s.sourceTop;
  e.add = AddChannels(e.add, s.add);
  e.mul = MultiplyChannels(e.mul, s.mul);
  e.alpha = e.alpha * s.alpha / 255;
}

void TKeyStack::Push(const EvaluatedKey& key) {
  if (count_ == kCapacity) {
    ++ignored_;
    return;
  }
  EvaluatedKey entry = key;
  // Combining with the old top makes every entry cumulative, so Apply needs only the top.
  if (count_ > 0) CombineKeys(entry, entries_[size_t(count_ - 1)], true);
  entries_[size_t(count_++)] = entry;
}

void TKeyStack::Apply(EvaluatedKey& key) const {
  if (count_ > 0) CombineKeys(key, entries_[size_t(count_ - 1)], key.kind != int(KeyKind::kRotate));
}

void TKeyStack::Pop() {
  // Dropped pushes are cancelled before real ones, so a pop never removes an entry whose push was
  // refused.
  if (ignored_ > 0) {
    --ignored_;
  } else if (count_ > 0) {
    --count_;
  }
}

void THitStack::Add(const HitRect& rect) {
  if (count_ == kCapacity || (rect.right == rect.left && rect.bottom == rect.top)) return;
  rects_[size_t(count_++)] = rect;
}

bool THitStack::Contains(int x, int y) const {
  return std::any_of(rects_.begin(), rects_.begin() + count_, [x, y](const HitRect& r) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
  });
}

}  // namespace nax
