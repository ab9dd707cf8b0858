// The base of every script object: its name, type and kind, the offset the camera gives
// it, and the twelve operations (in this fixed order) through which the object manager
// fans the frame's work out. Display objects, sound channels and the other classes of
// later modules override what they need; the defaults do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/serializer.h"
#include "text/sjis.h"

namespace nax {

class TARGB8888CellDraw;  // the frame's cell list, drawn by the compositor

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// What a button shows the interpreter: its four user values (a system button keeps its
// action name and label in texts 0 and 1, its custom masks in numbers 0 and 1) and the
// checked and locked states the system buttons follow.
class ScriptButton {
 public:
  virtual ~ScriptButton() = default;
  virtual int32_t UserNumber(int index) const = 0;  // index 0-3
  virtual std::string UserText(int index) const = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual void SetLocked(bool locked) = 0;
};

class TNaxObjectDataCustom {
 public:
  TNaxObjectDataCustom(std::string_view name, uint8_t typeId, uint8_t kind)
      : name_(name), typeId_(typeId), kind_(kind), nameHash_(text::NameHash(name)) {}
  virtual ~TNaxObjectDataCustom() = default;
  TNaxObjectDataCustom(const TNaxObjectDataCustom&) = delete;
  TNaxObjectDataCustom& operator=(const TNaxObjectDataCustom&) = delete;

  const std::string& Name() const { return name_; }
  uint8_t TypeId() const { return typeId_; }
  uint8_t Kind() const { return kind_; }
  // NameHash of the name, compared before the name itself.
  uint32_t NameHash() const { return nameHash_; }
  void SetOffset(int x, int y) { offset_ = {x, y}; }
  ScreenPoint Offset() const { return offset_; }

  // ---- The twelve operations ----
  virtual void Reset() { offset_ = {}; }
  virtual std::string DescribeState() const { return {}; }
  // Saving and loading both walk the class's one sync function.
  bool SaveToStream(MemoryStream& stream) const { return SaveRecord(*this, stream); }
  bool LoadFromStream(MemoryStream& stream) { return LoadRecord(*this, stream); }
  virtual void Advance(int32_t /*inputMask*/, int32_t /*elapsedMs*/) {}
  virtual void Draw(TARGB8888CellDraw& /*target*/, int32_t /*pass*/, bool /*drawFixed*/) {}
  virtual void MouseMove(int32_t /*inputMask*/, int /*x*/, int /*y*/) {}
  virtual void MouseButton(int32_t /*inputMask*/, int /*x*/, int /*y*/) {}
  // (slot 8 is reserved)
  virtual bool Click(int32_t /*inputMask*/, int /*x*/, int /*y*/) { return false; }
  virtual void ApplyRecordedState() {}
  virtual void RecordState() {}

  // The state a saved game keeps, walked once for saving and for loading; none by default.
  virtual void Sync(Serializer& /*s*/) {}

  // ---- What the interpreter asks of some classes ----
  // Message windows: 1 while typing, 2 while waiting at a page end, else 0.
  virtual int MessageState() const { return 0; }
  // Buttons (plain and system): their values and states; null for other classes.
  virtual ScriptButton* AsButton() { return nullptr; }
  // The navigation target (position plus click offset) of a shown object whose input mask
  // shares a bit with `selectionMask` and whose click offset is not (0, 0).
  virtual std::optional<ScreenPoint> HotSpot(int32_t /*selectionMask*/) const {
    return std::nullopt;
  }
  // Exchanges what two objects of the same type show or hold; false for classes that
  // cannot swap.
  virtual bool SwapContents(TNaxObjectDataCustom& /*other*/) { return false; }

 private:
  ScreenPoint offset_;
  std::string name_;
  uint8_t typeId_;
  uint8_t kind_;
  uint32_t nameHash_;
};

}  // namespace nax
