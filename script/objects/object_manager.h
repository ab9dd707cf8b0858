// TNaxObjectManager: the script objects of one interpreter in creation order, found by
// name (ignoring case) through a small name cache, and the per-frame broadcasts (time,
// drawing, mouse, clicks) sent to the objects whose kind is in a set. Also the keyboard
// and gamepad navigation between clickable objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/name_index.h"
#include "data/string_cache.h"
#include "script/objects/script_object.h"

namespace nax {

// A set of object kinds 0-15, bit n for kind n.
using KindSet = uint32_t;
inline constexpr KindSet kDisplayKinds = 0x0FFE;    // kinds 1-11: time and drawing
inline constexpr KindSet kClickableKinds = 0x000E;  // images, messages, buttons
inline constexpr KindSet kMessageKinds = 0x0004;
inline constexpr KindSet kButtonKinds = 0x0008;
inline constexpr KindSet kSystemDisplayKinds = 0x0180;  // system images and buttons
inline constexpr uint8_t kSystemButtonKind = 8;
inline constexpr KindSet kSystemButtonKinds = KindSet{1} << kSystemButtonKind;
inline constexpr KindSet kHotSpotKinds = 0x018E;  // kinds 1, 2, 3, 7 and 8

class TNaxObjectManager {
 public:
  TNaxObjectManager() { SetNavigationWeights(0, 0); }
  TNaxObjectManager(const TNaxObjectManager&) = delete;
  TNaxObjectManager& operator=(const TNaxObjectManager&) = delete;

  // Appends the object; refuses (and destroys) a null object or one whose name is taken.
  bool Add(std::unique_ptr<TNaxObjectDataCustom> object);
  // Removes and destroys the object of that name; false when there is none.
  bool Delete(std::string_view name);
  TNaxObjectDataCustom* Find(std::string_view name);
  // The object's place in the list (the name ignoring case), or -1 when absent.
  int IndexOf(std::string_view name);
  // Destroys every object and resets the navigation weights.
  void Clear();
  const std::vector<std::unique_ptr<TNaxObjectDataCustom>>& Objects() const { return objects_; }

  // ---- Broadcasts, in list order, to the objects whose kind is in `kinds` ----
  // The offset each object is given before it advances.
  void SetOffset(ScreenPoint offset) { offset_ = offset; }
  void Advance(int32_t inputMask, int32_t elapsedMs, KindSet kinds);
  void Draw(TARGB8888CellDraw& target, int32_t pass, KindSet kinds, bool drawFixed);
  void MouseMove(int32_t inputMask, int x, int y, KindSet kinds);
  void MouseButton(int32_t inputMask, int x, int y, KindSet kinds);
  // Every object is asked, even after one accepted; the last that accepted, or null.
  TNaxObjectDataCustom* Click(int32_t inputMask, int x, int y, KindSet kinds);
  void ApplyRecordedStates();
  void RecordStates();
  // 7 while a message window types, else 8 while one waits at a page end, else 0: the wait
  // kind of a running msg command.
  uint8_t MessageWaitKind() const;

  // While set, display objects record what they are told instead of showing it (a fast
  // run to a line); ApplyRecordedStates brings them up to date afterwards.
  void SetDeferDisplayChanges(bool defer) { deferDisplayChanges_ = defer; }
  bool DeferDisplayChanges() const { return deferDisplayChanges_; }
  // The flag itself, read by the display objects as they are told to change.
  const bool* DeferFlag() const { return &deferDisplayChanges_; }

  // ---- Navigation ----
  // a <= 0 becomes 1, b <= 0 becomes 10.
  void SetNavigationWeights(int32_t a, int32_t b);
  // The hot spot nearest to (x, y) in the direction (dx, dy) within the screen, or (x, y).
  ScreenPoint NearestHotSpot(ScreenPoint mouse, int32_t selectionMask, int screenWidth,
                             int screenHeight, int dx, int dy) const;

 private:
  template <typename Action>
  void ForEachOfKinds(KindSet kinds, Action action);

  std::vector<std::unique_ptr<TNaxObjectDataCustom>> objects_;
  NameIndex<TNaxObjectDataCustom> index_;
  TStringCache<TNaxObjectDataCustom*> cache_{16};  // keyed by the lowered name
  ScreenPoint offset_;
  int32_t weightA_ = 1;
  int32_t weightB_ = 10;
  bool deferDisplayChanges_ = false;
};

}  // namespace nax
