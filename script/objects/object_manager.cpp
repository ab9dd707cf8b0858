/*
 * Owns the script objects in creation order, with a name index over the same pointers and a
 * 16-entry cache keyed by the lowered name in front of it; Add, Delete and Clear keep all three in
 * step. Each broadcast walks the list and hands every object whose kind bit is in the set to one
 * virtual operation. NearestHotSpot picks a keyboard or gamepad target among the hot-spot kinds,
 * using the weights from SetNavigationWeights.
 */
#include "script/objects/object_manager.h"

#include <algorithm>
#include <cstdlib>

namespace nax {
namespace {

// Kinds of 16 or more belong to no set; the check also keeps the shift below 32 bits.
bool InKinds(const TNaxObjectDataCustom& object, KindSet kinds) {
  return object.Kind() < 16 && (kinds & (KindSet{1} << object.Kind())) != 0;
}

// Candidates this close to the mouse in both axes are where the mouse already is.
constexpr int kNearby = 3;
// A score at or above this is never chosen.
constexpr int64_t kStartScore = 65536;
// Without a candidate in the direction, a hot spot scoring below this keeps the mouse still.
constexpr int64_t kStayScore = 50;

}  // namespace

bool TNaxObjectManager::Add(std::unique_ptr<TNaxObjectDataCustom> object) {
  if (!object || index_.Find(object->Name())) return false;
  index_.Add(object->Name(), 0, object.get());
  objects_.push_back(std::move(object));
  return true;
}

bool TNaxObjectManager::Delete(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  // The cache entry goes first, so a later Find cannot return the destroyed object.
  cache_.Remove(text::ToLower(name));
  index_.Remove(name, 0, objects_[index].get());
  objects_.erase(objects_.begin() + index);
  return true;
}

TNaxObjectDataCustom* TNaxObjectManager::Find(std::string_view name) {
  const std::string lowered = text::ToLower(name);
  // Only found objects are cached, so an absent name goes to the index on every call.
  if (TNaxObjectDataCustom* cached = cache_.Find(lowered, nullptr)) return cached;
  TNaxObjectDataCustom* object = index_.Find(lowered);
  if (object) cache_.Put(lowered, object);
  return object;
}

int TNaxObjectManager::IndexOf(std::string_view name) {
  const TNaxObjectDataCustom* object = index_.Find(name);
  if (!object) return -1;
  // A linear search by pointer, since the index gives the object but not its place.
  auto found = std::find_if(objects_.begin(), objects_.end(),
                            [&](const auto& entry) { return entry.get() == object; });
  return static_cast<int>(found - objects_.begin());
}

void TNaxObjectManager::Clear() {
  cache_.Clear();
  index_.Clear();
  objects_.clear();
  SetNavigationWeights(0, 0);
}

// ---- Broadcasts ----

template <typename Action>
void TNaxObjectManager::ForEachOfKinds(KindSet kinds, Action action) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (InKinds(*objects_[i], kinds)) action(*objects_[i]);
  }
}

void TNaxObjectManager::Advance(int32_t inputMask, int32_t elapsedMs, KindSet kinds) {
  ForEachOfKinds(kinds, [&](TNaxObjectDataCustom& object) {
    // The shared offset is set on every advance, so a changed offset reaches each object in the
    // same frame.
    object.SetOffset(offset_.x, offset_.y);
    object.Advance(inputMask, elapsedMs);
  });
}

void TNaxObjectManager::Draw(TARGB8888CellDraw& target, int32_t pass, KindSet kinds,
                             bool drawFixed) {
  ForEachOfKinds(kinds,
                 [&](TNaxObjectDataCustom& object) { object.Draw(target, pass, drawFixed); });
}

void TNaxObjectManager::MouseMove(int32_t inputMask, int x, int y, KindSet kinds) {
  ForEachOfKinds(kinds, [&](TNaxObjectDataCustom& object) { object.MouseMove(inputMask, x, y); });
}

void TNaxObjectManager::MouseButton(int32_t inputMask, int x, int y, KindSet kinds) {
  ForEachOfKinds(kinds, [&](TNaxObjectDataCustom& object) { object.MouseButton(inputMask, x, y); });
}

TNaxObjectDataCustom* TNaxObjectManager::Click(int32_t inputMask, int x, int y, KindSet kinds) {
  TNaxObjectDataCustom* accepted = nullptr;
  ForEachOfKinds(kinds, [&](TNaxObjectDataCustom& object) {
    // Later acceptors overwrite earlier ones, which is why the last one is returned.
    if (object.Click(inputMask, x, y)) accepted = &object;
  });
  return accepted;
}

void TNaxObjectManager::ApplyRecordedStates() {
  for (auto& object : objects_) object->ApplyRecordedState();
}

void TNaxObjectManager::RecordStates() {
  for (auto& object : objects_) object->RecordState();
}

uint8_t TNaxObjectManager::MessageWaitKind() const {
  bool pageEnd = false;
  for (const auto& object : objects_) {
    const int state = object->MessageState();
    // A typing window wins at once, even if a page-end window came earlier in the list.
    if (state == 1) return 7;
    pageEnd = pageEnd || state == 2;
  }
  return pageEnd ? 8 : 0;
}

// ---- Navigation ----

void TNaxObjectManager::SetNavigationWeights(int32_t a, int32_t b) {
  weightA_ = a <= 0 ? 1 : a;
  weightB_ = b <= 0 ? 10 : b;
}

ScreenPoint TNaxObjectManager::NearestHotSpot(ScreenPoint mouse, int32_t selectionMask,
                                              int screenWidth, int screenHeight, int dx,
                                              int dy) const {
  // The moving axis costs weightA_ and the other weightB_: with defaults and (dx, dy) = (1, 0),
  // one pixel off vertically costs ten pixels of horizontal travel.
  const int64_t wx = dx != 0 ? weightA_ : weightB_;
  const int64_t wy = dy != 0 ? weightA_ : weightB_;
  std::vector<ScreenPoint> spots;
  for (const auto& object : objects_) {
    if (!InKinds(*object, kHotSpotKinds)) continue;
    std::optional<ScreenPoint> spot = object->HotSpot(selectionMask);
    // The screen edges themselves count as inside.
    if (!spot || spot->x < 0 || spot->y < 0 || spot->x > screenWidth || spot->y > screenHeight) {
      continue;
    }
    if (std::abs(int64_t{spot->x} - mouse.x) <= kNearby &&
        std::abs(int64_t{spot->y} - mouse.y) <= kNearby) {
      continue;
    }
    spots.push_back(*spot);
  }
  auto weighted = [&](int64_t ex, int64_t ey) { return std::abs(ex) * wx + std::abs(ey) * wy; };

  std::optional<ScreenPoint> best;
  int64_t bestScore = kStartScore;
  for (ScreenPoint spot : spots) {
    const int64_t ex = int64_t{spot.x} - mouse.x;
    const int64_t ey = int64_t{spot.y} - mouse.y;
    // Drops spots behind the mouse on either axis and spots that advance 3 or less along the
    // direction: with dx = 1, ex = 3 is dropped and ex = 4 kept. With (0, 0) every spot is dropped
    // here.
    if (ex * dx < 0 || ey * dy < 0 || ex * dx + ey * dy <= kNearby) continue;
    const bool onLine = dx != 0 ? std::abs(ey) < kNearby : std::abs(ex) < kNearby;
    // A spot on the line scores a quarter of its distance: 40 px right on the line scores 10,
    // while 40 right and 5 down scores 40 + 50 = 90 with defaults.
    const int64_t score = onLine ? (std::abs(ex) + std::abs(ey)) / 4 : weighted(ex, ey);
    // Strict less-than keeps the first spot in list order on a tie.
    if (score < bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  if (best) return *best;

  // Nothing lay ahead, so the nearest spot is taken whatever its direction.
  bestScore = kStartScore;
  for (ScreenPoint spot : spots) {
    const int64_t score = weighted(int64_t{spot.x} - mouse.x, int64_t{spot.y} - mouse.y);
    if (score < bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  // A close best keeps the mouse still: with (0, 0) both weights are weightB_, so a spot 4 px away
  // scores 40 and is ignored.
  return best && bestScore >= kStayScore ? *best : mouse;
}

}  // namespace nax
