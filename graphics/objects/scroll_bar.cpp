/*
 * Keeps a value in 0..maximum and shows it as a thumb image placed along a track image. start_ and
 * end_ are the track offsets that 0 and the maximum map to, half a thumb in from each end.
 * SetImages measures both images and sets that range. PlaceThumb turns the value into a thumb
 * position whenever the value, range or position changes, and ApplyMouse does the reverse for
 * clicks and drags on the track. Save data holds the bar's own block, then the track's state, then
 * the thumb's.
 */
#include "graphics/objects/scroll_bar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {
namespace {

constexpr size_t kNameField = 128;
constexpr size_t kUserStringField = 64;
// Zero bytes that pad the end of the bar's block.
constexpr size_t kBarTail = 121;

// Positions from save data may be anything: placed in 64 bits, kept within 32.
int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

TImageScrollBar::TImageScrollBar(const ImageServices& services, const bool* deferred)
    : track_(services, deferred), thumb_(services, deferred) {}

void TImageScrollBar::Reset() {
  track_.Reset();
  thumb_.Reset();
  position_.fill(0);
  thumbWidth_ = thumbHeight_ = trackWidth_ = trackHeight_ = start_ = orientation_ = 0;
  // An end of 1 keeps end above start before any image is measured, so the mouse mapping never
  // divides by zero.
  end_ = 1;
  trackName_.clear();
  thumbName_.clear();
  value_ = 0;
  maximum_ = 100;
  SetInputMask(255);
  SetDrawMask(255);
  countdown_ = 0;
  userIntegers_.fill(0);
  for (std::string& value : userStrings_) value.clear();
}

bool TImageScrollBar::SetImages(std::string_view track, std::string_view thumb, int orientation) {
  Reset();
  orientation_ = orientation;
  bool loaded = track_.SetImage(track);
  // The thumb call sits left of &&, so it runs even when the track failed to load.
  loaded = thumb_.SetImage(thumb) && loaded;
  trackName_ = track_.MainName();
  thumbName_ = thumb_.MainName();
  thumbWidth_ = thumb_.ImageWidth();
  thumbHeight_ = thumb_.ImageHeight();
  trackWidth_ = track_.ImageWidth();
  trackHeight_ = track_.ImageHeight();
  bool vertical = orientation_ == 1;
  // A vertical track 200 high with a thumb 20 high gives start 10 and end 190, the range the
  // thumb's centre moves over. The max keeps end above start when the track is shorter than two
  // half thumbs.
  start_ = (vertical ? thumbHeight_ : thumbWidth_) / 2;
  end_ = std::max((vertical ? trackHeight_ : trackWidth_) - start_, start_ + 1);
  PlaceThumb();
  return loaded;
}

void TImageScrollBar::SetPosition(int32_t x, int32_t y, int32_t z) {
  position_ = {x, y, z};
  track_.MoveTo(x, y, z, 0);
  PlaceThumb();
}

void TImageScrollBar::PlaceThumb() {
  // Maps the value linearly in 64 bits: a value of 50 of 100 on the range 10..190 gives 10 + 180 *
  // 50 / 100 = 100.
  int64_t along = start_ + (int64_t(end_) - start_) * value_ / maximum_;
  int64_t x = 0, y = 0;
  if (orientation_ == 1) {
    // The thumb is centred across the track, and its z is the bar's z plus 10.
    x = position_[0] + (int64_t(trackWidth_) - thumbWidth_) / 2;
    y = position_[1] + along - thumbHeight_ / 2;
  } else {
    x = position_[0] + along - thumbWidth_ / 2;
    y = position_[1] + (int64_t(trackHeight_) - thumbHeight_) / 2;
  }
  thumb_.MoveTo(Clamped(x), Clamped(y), Clamped(int64_t(position_[2]) + 10), 0);
}

void TImageScrollBar::SetMax(int32_t maximum) {
  // A non-positive maximum is ignored, so PlaceThumb's division always has a positive divisor.
  if (maximum <= 0) return;
  maximum_ = maximum;
  if (value_ > maximum_) {
    value_ = maximum_;
    PlaceThumb();
  }
}

void TImageScrollBar::SetValue(int32_t value) {
  value = std::clamp(value, 0, maximum_);
  // Setting the same value again neither moves the thumb nor calls onChange.
  if (value == value_) return;
  value_ = value;
  PlaceThumb();
  if (onChange) onChange();
}

void TImageScrollBar::SetInputMask(uint32_t mask) {
  inputMask_ = mask;
  track_.SetInputMask(mask);
  thumb_.SetInputMask(mask);
}

void TImageScrollBar::SetDrawMask(uint32_t mask) {
  drawMask_ = mask;
  track_.SetDrawMask(mask);
  thumb_.SetDrawMask(mask);
}

void TImageScrollBar::Update(uint32_t mask, int64_t elapsed) {
  track_.Update(mask, elapsed);
  thumb_.Update(mask, elapsed);
  // The countdown set by a mouse change runs down by one each update, stopping at 0.
  if (countdown_ > 0) --countdown_;
}

void TImageScrollBar::Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) {
  track_.Draw(cells, mask, dy, dx);
  thumb_.Draw(cells, mask, dy, dx);
}

// The value under the mouse along the bar, rounded half to even, when the mouse is on the
// track; true when that changed the value.
bool TImageScrollBar::ApplyMouse(int x, int y) {
  if (!track_.HitTest(x, y)) return false;
  bool vertical = orientation_ == 1;
  // With the track at y 100 and range 10..190 of 100, a mouse at y 200 gives offset 90 and exact
  // 90 * 100 / 180 = 50. Points before start clamp to 0, and points past end clamp to the maximum.
  int64_t offset = int64_t(vertical ? y : x) - position_[vertical ? 1 : 0] - start_;
  double exact = double(offset) * double(maximum_) / (double(end_) - double(start_));
  int32_t value = int32_t(std::clamp(std::nearbyint(exact), 0.0, double(maximum_)));
  if (value == value_) return false;
  SetValue(value);
  // Only mouse changes start the countdown; SetValue alone does not.
  countdown_ = kChangeFrames;
  return true;
}

void TImageScrollBar::MouseMove(uint32_t mask, uint32_t buttons, int x, int y) {
  track_.MouseMove(mask, x, y);
  thumb_.MouseMove(mask, x, y);
  // A drag needs the kDragButton bit held and an input mask that matches.
  if ((mask & inputMask_) != 0 && (buttons & kDragButton) != 0) ApplyMouse(x, y);
}

bool TImageScrollBar::Click(uint32_t mask, int x, int y) {
  return (mask & inputMask_) != 0 && ApplyMouse(x, y);
}

void TImageScrollBar::Enable() {
  track_.Enable();
  thumb_.Enable();
}

void TImageScrollBar::Disable() {
  track_.Disable();
  thumb_.Disable();
}

void TImageScrollBar::PrepareSave() {
  track_.PrepareSave();
  thumb_.PrepareSave();
}

void TImageScrollBar::Restore() {
  track_.Restore();
  thumb_.Restore();
}

// Both saving and loading use this one function, so the order of the fields here is the bar's save
// layout.
void TImageScrollBar::SyncBlock(Serializer& s) {
  for (int32_t& value : position_) s.I32(value);
  for (int32_t* field :
       {&thumbWidth_, &thumbHeight_, &trackWidth_, &trackHeight_, &start_, &end_, &orientation_}) {
    s.I32(*field);
  }
  s.ShortString(trackName_, kNameField);
  s.ShortString(thumbName_, kNameField);
  s.I32(value_);
  s.I32(maximum_);
  s.U32(inputMask_);
  s.U32(drawMask_);
  s.U8(countdown_);
  for (int32_t& value : userIntegers_) s.I32(value);
  for (std::string& value : userStrings_) s.ShortString(value, kUserStringField);
  s.Zeros(kBarTail);
}

bool TImageScrollBar::SaveState(MemoryStream& stream) {
  Serializer writer = Serializer::Writing(stream);
  SyncBlock(writer);
  // The block comes before the track's state and then the thumb's, the same order LoadState reads
  // in.
  return writer.Ok() && track_.SaveState(stream) && thumb_.SaveState(stream);
}

bool TImageScrollBar::LoadState(MemoryStream& stream) {
  Reset();
  Serializer reader = Serializer::Reading(stream);
  SyncBlock(reader);
  if (!reader.Ok() || !track_.LoadState(stream) || !thumb_.LoadState(stream)) {
    Reset();
    return false;
  }
  // Save data is outside input: a range the bar could not have made is mended.
  if (maximum_ <= 0) maximum_ = 1;
  // Capping start_ keeps the start_ + 1 below from overflowing.
  start_ = std::min(start_, INT32_MAX - 1);
  if (end_ <= start_) end_ = start_ + 1;
  value_ = std::clamp(value_, 0, maximum_);
  return true;
}

}  // namespace nax
