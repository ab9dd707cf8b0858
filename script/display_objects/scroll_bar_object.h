// The "bar" object: a scroll bar that the mouse drags and clicks through the same camera
// transform as the images, and that tells the script of a changed value by a mark.
#pragma once

#include <memory>
#include <optional>

#include "graphics/objects/scroll_bar.h"
#include "script/display_objects/display_object_classes.h"

namespace nax {

class ScriptInput;

class TNaxObjectDataScrollBar final : public TNaxObjectDataCustom {
 public:
  // `input` tells whether the first button is held (a drag); none: never.
  TNaxObjectDataScrollBar(std::string_view name, uint8_t typeId, uint8_t kind,
                          const ImageServices& services, const bool* deferred,
                          const ScriptInput* input);

  TImageScrollBar& Bar() { return *payload_; }
  const TImageScrollBar& Bar() const { return *payload_; }

  void Reset() override;
  std::string DescribeState() const override;
  void Advance(int32_t inputMask, int32_t elapsedMs) override;
  void Draw(TARGB8888CellDraw& target, int32_t pass, bool drawFixed) override;
  void MouseMove(int32_t inputMask, int x, int y) override;
  void MouseButton(int32_t inputMask, int x, int y) override;
  void ApplyRecordedState() override { payload_->Restore(); }
  void RecordState() override { payload_->PrepareSave(); }
  void Sync(Serializer& s) override;
  bool SwapContents(TNaxObjectDataCustom& other) override;
  // The name and user values while a change mark is set, the mark then cleared.
  std::optional<ControlReport> TakeMark();

 private:
  ScreenPoint SceneAt(int x, int y) const {
    return nax::SceneAt(Offset(), payload_->Position()[2], x, y);
  }

  std::unique_ptr<TImageScrollBar> payload_;
  const ScriptInput* input_;
};

// The first scroll bar whose value changed since its mark was last taken.
inline std::optional<ControlReport> TakeChangedScrollBar(TNaxObjectManager& objects) {
  return TakeMarked<TNaxObjectDataScrollBar>(objects);
}

}  // namespace nax
