// The script objects that wrap a display object: images, message windows and buttons, with
// their "system" variants. Each owns its payload and forwards the frame's work to it; below
// layer 1000 drawing, the mouse and navigation all see the scene through the camera, so
// what is clicked is what is shown. Layers of 1000 and above are fixed to the screen.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "graphics/objects/button_lib.h"
#include "graphics/objects/image_lib.h"
#include "graphics/objects/message_lib.h"
#include "script/objects/object_manager.h"
#include "script/objects/script_object.h"

namespace nax {

// Layers from this one up are drawn fixed to the screen.
inline constexpr int kFixedLayer = 1000;

// A point on the screen in the coordinates of an object on layer `z`: moved by the camera
// offset below the fixed layers.
inline ScreenPoint SceneAt(ScreenPoint camera, int z, int x, int y) {
  if (z >= kFixedLayer) return {x, y};
  return {x + camera.x, y + camera.y};
}

// Draws a display object on layer `z` shifted against the camera; fixed layers unshifted,
// and only in the pass that draws them.
template <typename Payload>
void DrawThroughCamera(Payload& payload, int z, ScreenPoint camera, TARGB8888CellDraw& target,
                       int32_t pass, bool drawFixed) {
  if (z < kFixedLayer) {
    payload.Draw(target, uint32_t(pass), -camera.y, -camera.x);
  } else if (drawFixed) {
    payload.Draw(target, uint32_t(pass), 0, 0);
  }
}

// A control's name and user values, as inp.gbc and inp.gsc report them.
struct ControlReport {
  std::string name;
  std::array<int32_t, TImageLib::kUserValues> numbers{};
  std::array<std::string, TImageLib::kUserValues> texts;
};

// What the three display classes share: the payload, its state in saved games and deferred
// runs, and the camera transform.
class DisplayObjectData : public TNaxObjectDataCustom {
 public:
  DisplayObjectData(std::string_view name, uint8_t typeId, uint8_t kind,
                    std::unique_ptr<TImageLib> payload);

  TImageLib& Image() { return *payload_; }
  const TImageLib& Image() const { return *payload_; }

  void Reset() override;
  std::string DescribeState() const override;
  void Advance(int32_t inputMask, int32_t elapsedMs) override;
  void Draw(TARGB8888CellDraw& target, int32_t pass, bool drawFixed) override;
  void MouseMove(int32_t inputMask, int x, int y) override;
  void ApplyRecordedState() override { payload_->Restore(); }
  void RecordState() override { payload_->PrepareSave(); }
  void Sync(Serializer& s) override;
  std::optional<ScreenPoint> HotSpot(int32_t selectionMask) const override;
  bool SwapContents(TNaxObjectDataCustom& other) override;

 protected:
  ScreenPoint SceneAt(int x, int y) const { return nax::SceneAt(Offset(), payload_->Z(), x, y); }

 private:
  std::unique_ptr<TImageLib> payload_;
};

class TNaxObjectDataImage : public DisplayObjectData {
 public:
  TNaxObjectDataImage(std::string_view name, uint8_t typeId, uint8_t kind,
                      const ImageServices& services, const bool* deferred);
};

class TNaxObjectDataSysImage final : public TNaxObjectDataImage {
 public:
  using TNaxObjectDataImage::TNaxObjectDataImage;
};

// A message window: a click completes its typing or turns its page; a script's msg
// command waits on its state.
class TNaxObjectDataMessage final : public DisplayObjectData {
 public:
  TNaxObjectDataMessage(std::string_view name, uint8_t typeId, uint8_t kind,
                        const ImageServices& services, const MessageServices& message,
                        const bool* deferred);

  TMessageLib& Message() { return static_cast<TMessageLib&>(Image()); }
  const TMessageLib& Message() const { return static_cast<const TMessageLib&>(Image()); }

  bool Click(int32_t inputMask, int x, int y) override;
  int MessageState() const override { return Message().State(); }
};

// A button's caption types at once, so a button never holds a msg wait.
class TNaxObjectDataButton : public DisplayObjectData {
 public:
  TNaxObjectDataButton(std::string_view name, uint8_t typeId, uint8_t kind,
                       const ImageServices& services, const MessageServices& message,
                       const bool* deferred);

  TButtonLib& Button() { return static_cast<TButtonLib&>(Image()); }
  const TButtonLib& Button() const { return static_cast<const TButtonLib&>(Image()); }

  bool Click(int32_t inputMask, int x, int y) override;
  ScriptButton* AsButton() override { return &values_; }
  // The name and user values while a click mark is set, the mark then cleared.
  std::optional<ControlReport> TakeMark();

 private:
  // What the interpreter reads of the button, over the payload it holds now.
  class Values final : public ScriptButton {
   public:
    explicit Values(TNaxObjectDataButton& owner) : owner_(owner) {}
    int32_t UserNumber(int index) const override;
    std::string UserText(int index) const override;
    bool Checked() const override { return owner_.Button().Checked(); }
    void SetChecked(bool checked) override { owner_.Button().SetChecked(checked); }
    void SetLocked(bool locked) override { owner_.Button().SetLocked(locked); }

   private:
    TNaxObjectDataButton& owner_;
  };
  Values values_{*this};
};

class TNaxObjectDataSysButton final : public TNaxObjectDataButton {
 public:
  using TNaxObjectDataButton::TNaxObjectDataButton;
};

// The first object of class `Control` with a mark, its mark cleared; none when no such
// object has one.
template <typename Control>
std::optional<ControlReport> TakeMarked(TNaxObjectManager& objects) {
  for (const auto& object : objects.Objects()) {
    auto* control = dynamic_cast<Control*>(object.get());
    if (!control) continue;
    if (std::optional<ControlReport> report = control->TakeMark()) return report;
  }
  return std::nullopt;
}

// The first button (plain or system) clicked since its mark was last taken.
inline std::optional<ControlReport> TakeClickedButton(TNaxObjectManager& objects) {
  return TakeMarked<TNaxObjectDataButton>(objects);
}

}  // namespace nax
