/*
 * Wraps a TImageScrollBar as a script object. Updates, drawing and mouse input are forwarded to
 * the bar, and mouse coordinates are mapped into the scene through the object's offset and the
 * bar's depth, the third position value. The bar's state is saved or loaded through the
 * serializer. The bar's change countdown becomes a report through TakeMark, so each change is
 * reported once.
 */
#include "script/display_objects/scroll_bar_object.h"

#include <utility>

#include "data/serializer.h"
#include "script/script_collaborators.h"

namespace nax {

TNaxObjectDataScrollBar::TNaxObjectDataScrollBar(std::string_view name, uint8_t typeId,
                                                 uint8_t kind, const ImageServices& services,
                                                 const bool* deferred, const ScriptInput* input)
    : TNaxObjectDataCustom(name, typeId, kind),
      payload_(std::make_unique<TImageScrollBar>(services, deferred)),
      input_(input) {}

void TNaxObjectDataScrollBar::Reset() {
  TNaxObjectDataCustom::Reset();
  payload_->Reset();
}

std::string TNaxObjectDataScrollBar::DescribeState() const {
  const std::array<int32_t, 3>& position = payload_->Position();
  const TImageLib& track = payload_->Track();
  // For position 10,20,0, alpha 255 and a shown track, the text reads
  // "xyza(10,20,0,255)file(<track>,<thumb>)show(1)".
  return "xyza(" + std::to_string(position[0]) + "," + std::to_string(position[1]) + "," +
         std::to_string(position[2]) + "," + std::to_string(track.Alpha()) + ")file(" +
         payload_->TrackName() + "," + payload_->ThumbName() + ")show(" +
         (track.Visible() ? "1" : "0") + ")";
}

void TNaxObjectDataScrollBar::Advance(int32_t inputMask, int32_t elapsedMs) {
  payload_->Update(uint32_t(inputMask), elapsedMs);
}

void TNaxObjectDataScrollBar::Draw(TARGB8888CellDraw& target, int32_t pass, bool drawFixed) {
  // The bar's depth, Position()[2], is what the camera transform uses, the same value SceneAt uses
  // for mouse input.
  DrawThroughCamera(*payload_, payload_->Position()[2], Offset(), target, pass, drawFixed);
}

void TNaxObjectDataScrollBar::MouseMove(int32_t inputMask, int x, int y) {
  // With no input source, held stays false, so a mouse move never drags.
  const bool held = input_ && input_->FirstButtonHeld();
  const ScreenPoint scene = SceneAt(x, y);
  payload_->MouseMove(uint32_t(inputMask), held ? TImageScrollBar::kDragButton : 0, scene.x,
                      scene.y);
}

void TNaxObjectDataScrollBar::MouseButton(int32_t inputMask, int x, int y) {
  const ScreenPoint scene = SceneAt(x, y);
  payload_->Click(uint32_t(inputMask), scene.x, scene.y);
}

void TNaxObjectDataScrollBar::Sync(Serializer& s) {
  // Check receives the success of whichever step runs, the save or the load.
  s.Check(s.IsWriting() ? payload_->SaveState(s.Stream()) : payload_->LoadState(s.Stream()));
}

bool TNaxObjectDataScrollBar::SwapContents(TNaxObjectDataCustom& other) {
  // Only another scroll-bar object can swap contents. The bar payloads are exchanged by pointer,
  // while each object keeps its own name and base state.
  auto* bar = dynamic_cast<TNaxObjectDataScrollBar*>(&other);
  if (!bar) return false;
  std::swap(payload_, bar->payload_);
  return true;
}

std::optional<ControlReport> TNaxObjectDataScrollBar::TakeMark() {
  // A countdown of 0 means no change; any other value counts as a mark and is cleared, so the next
  // call reports nothing until the bar changes again.
  if (payload_->ChangeCountdown() == 0) return std::nullopt;
  payload_->SetChangeCountdown(0);
  return ControlReport{Name(), payload_->UserIntegers(), payload_->UserStrings()};
}

}  // namespace nax
