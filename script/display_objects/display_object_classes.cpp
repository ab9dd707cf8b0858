/*
 * Implements the display objects that wrap an owned image payload. Each frame call (update, draw,
 * mouse move, save and load, reset) is forwarded to the payload, and screen points become scene
 * points through the camera offset below the fixed layer. Message windows and buttons build the
 * matching payload subclass in their constructors and reach it through static casts of the shared
 * Image accessor. Buttons also hand their click mark and user values to the interpreter.
 */
#include "script/display_objects/display_object_classes.h"

#include <utility>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {

DisplayObjectData::DisplayObjectData(std::string_view name, uint8_t typeId, uint8_t kind,
                                     std::unique_ptr<TImageLib> payload)
    : TNaxObjectDataCustom(name, typeId, kind), payload_(std::move(payload)) {}

void DisplayObjectData::Reset() {
  TNaxObjectDataCustom::Reset();
  payload_->Reset();
}

std::string DisplayObjectData::DescribeState() const {
  const TImageLib& image = *payload_;
  const int motion = image.CurrentMotion();
  // Gives position, opacity, the main and part 1 file names, visibility and the current motion
  // with its label on one line, e.g. xyza(10,20,0,255)file(a,b)show(1)motion(2,walk).
  return "xyza(" + std::to_string(image.X()) + "," + std::to_string(image.Y()) + "," +
         std::to_string(image.Z()) + "," + std::to_string(image.Alpha()) + ")file(" +
         image.MainName() + "," + image.PartName(1) + ")show(" + (image.Visible() ? "1" : "0") +
         ")motion(" + std::to_string(motion) + "," + image.MotionLabel(motion) + ")";
}

void DisplayObjectData::Advance(int32_t inputMask, int32_t elapsedMs) {
  payload_->Update(uint32_t(inputMask), elapsedMs);
}

void DisplayObjectData::Draw(TARGB8888CellDraw& target, int32_t pass, bool drawFixed) {
  DrawThroughCamera(*payload_, payload_->Z(), Offset(), target, pass, drawFixed);
}

void DisplayObjectData::MouseMove(int32_t inputMask, int x, int y) {
  // The mouse point is moved into scene coordinates before the payload sees it, so hit tests line
  // up with what DrawThroughCamera drew.
  const ScreenPoint scene = SceneAt(x, y);
  payload_->MouseMove(uint32_t(inputMask), scene.x, scene.y);
}

void DisplayObjectData::Sync(Serializer& s) {
  // One call covers both directions: writing saves the payload, reading loads it, and either
  // result goes to the serializer's Check.
  s.Check(s.IsWriting() ? payload_->SaveState(s.Stream()) : payload_->LoadState(s.Stream()));
}

std::optional<ScreenPoint> DisplayObjectData::HotSpot(int32_t selectionMask) const {
  const TImageLib& image = *payload_;
  const bool offsetSet = image.ClickOffsetX() != 0 || image.ClickOffsetY() != 0;
  // There is no hot spot for a hidden object, for one whose input mask shares no bit with the
  // selection, or for one whose click offset is still (0, 0).
  if (!image.Visible() || (image.InputMask() & uint32_t(selectionMask)) == 0 || !offsetSet) {
    return std::nullopt;
  }
  ScreenPoint spot{image.X() + image.ClickOffsetX(), image.Y() + image.ClickOffsetY()};
  // The spot is in scene coordinates, so below the fixed layer it is moved back onto the screen.
  // For example, X 200 with offset 10 and camera x 50 gives 160.
  if (image.Z() < kFixedLayer) spot = {spot.x - Offset().x, spot.y - Offset().y};
  return spot;
}

// Only objects of one type id meet here, so both payloads are of one class.
bool DisplayObjectData::SwapContents(TNaxObjectDataCustom& other) {
  auto* display = dynamic_cast<DisplayObjectData*>(&other);
  if (!display) return false;
  // Only the payloads trade places, while names, type ids and other base state stay with each
  // object. A button's Values follows the swap because it reads through its owner's current
  // payload.
  std::swap(payload_, display->payload_);
  return true;
}

TNaxObjectDataImage::TNaxObjectDataImage(std::string_view name, uint8_t typeId, uint8_t kind,
                                         const ImageServices& services, const bool* deferred)
    : DisplayObjectData(name, typeId, kind, std::make_unique<TImageLib>(services, deferred)) {}

TNaxObjectDataMessage::TNaxObjectDataMessage(std::string_view name, uint8_t typeId, uint8_t kind,
                                             const ImageServices& services,
                                             const MessageServices& message, const bool* deferred)
    : DisplayObjectData(name, typeId, kind,
                        std::make_unique<TMessageLib>(services, message, deferred)) {
  Message().SetFollowPlayerSpeed(true);
}

bool TNaxObjectDataMessage::Click(int32_t inputMask, int, int) {
  Message().Advance(uint32_t(inputMask));
  // Advances the message wherever the point is, and always answers false.
  return false;
}

TNaxObjectDataButton::TNaxObjectDataButton(std::string_view name, uint8_t typeId, uint8_t kind,
                                           const ImageServices& services,
                                           const MessageServices& message, const bool* deferred)
    : DisplayObjectData(name, typeId, kind,
                        std::make_unique<TButtonLib>(services, message, deferred)) {}

bool TNaxObjectDataButton::Click(int32_t inputMask, int x, int y) {
  const ScreenPoint scene = SceneAt(x, y);
  // Returns whatever the button payload's click reports, with the point first moved into scene
  // coordinates.
  return Button().ButtonClick(uint32_t(inputMask), scene.x, scene.y);
}

int32_t TNaxObjectDataButton::Values::UserNumber(int index) const {
  return owner_.Button().UserIntegers()[size_t(index)];
}

std::string TNaxObjectDataButton::Values::UserText(int index) const {
  return owner_.Button().UserStrings()[size_t(index)];
}

std::optional<ControlReport> TNaxObjectDataButton::TakeMark() {
  // Unlike the ?bc query, which leaves the countdown at 1, taking the mark clears it to 0.
  if (Button().ClickCountdown() == 0) return std::nullopt;
  Button().SetClickCountdown(0);
  // The report holds copies of the name and the user arrays, so later changes to the button do not
  // alter it.
  return ControlReport{Name(), Button().UserIntegers(), Button().UserStrings()};
}

}  // namespace nax
