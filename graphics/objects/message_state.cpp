// A message window in save data: the image block, the window's own block, then the text
// still being typed and the backlog text.
#include <algorithm>

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "graphics/objects/message_lib.h"
#include "graphics/objects/text_codes.h"

namespace nax {
namespace {

// Short strings take a field of kShortText plus one byte, 128 bytes.
constexpr size_t kShortField = TMessageLib::kShortText + 1;
// Zero bytes that pad the end of the window's block.
constexpr size_t kBlockTail = 128;

}  // namespace

// Both saving and loading use this one function, and the Serializer's direction decides whether
// each field is written or filled. The order here is therefore the save layout for both.
void TMessageLib::SyncBlock(Serializer& s) {
  s.U8(state_);
  s.Bool(vertical_);
  for (int32_t* field : {&font_, &previousFont_, &area_[0], &area_[1], &area_[2], &area_[3], &penX_,
                         &penY_, &pitchX_, &pitchY_, &previousPitchX_, &previousPitchY_, &sizeW_,
                         &sizeH_, &previousSizeW_, &previousSizeH_, &readPosition_}) {
    s.I32(*field);
  }
  s.U32(colour_);
  s.U32(previousColour_);
  s.I32(rubySizeW_);
  s.I32(rubySizeH_);
  s.U32(rubyColour_);
  s.U32(previousRubyColour_);
  for (int32_t* field :
       {&rubyFont_, &rubyPitchX_, &rubyPitchY_, &rubyOffsetX_, &rubyOffsetY_, &waitRemaining_}) {
    s.I32(*field);
  }
  s.ShortString(speakerName_, kShortField);
  s.ShortString(voiceFile_, kShortField);
  for (int32_t* field : {&voiceVolume_, &voiceSkipThreshold_, &voiceStart_, &voiceGainControl_,
                         &fadeLevel_, &fadeSpeedNow_, &fadeSpeed_, &indent_}) {
    s.I32(*field);
  }
  s.ShortString(hangingOpeners_, kShortField);
  s.I32(intervalOverride_);
  s.Bool(autoScroll_);
  s.Bool(autoWaitCounting_);
  s.Zeros(kBlockTail);
}

void TMessageLib::SyncTexts(Serializer& s) {
  s.String16(text_);
  s.String16(logText_);
}

// Only geometry, pitch, sizes, indent and the interval override are clamped here. Colours, fonts
// and the pen are kept as read. The read position is bounded later in LoadState.
void TMessageLib::BoundLoadedValues() {
  for (int32_t* value :
       {&area_[0],       &area_[1],        &area_[2],        &area_[3],   &pitchX_,
        &pitchY_,        &previousPitchX_, &previousPitchY_, &sizeW_,     &sizeH_,
        &previousSizeW_, &previousSizeH_,  &rubySizeW_,      &rubySizeH_, &rubyPitchX_,
        &rubyPitchY_,    &rubyOffsetX_,    &rubyOffsetY_,    &indent_,    &intervalOverride_}) {
    *value = std::clamp(*value, -kCodeValueLimit, kCodeValueLimit);
  }
  fadeSpeed_ = std::clamp(fadeSpeed_, 0, kFullFadeSpeed);
  fadeSpeedNow_ = std::clamp(fadeSpeedNow_, -kFullFadeSpeed, kFullFadeSpeed);
}

bool TMessageLib::SaveState(MemoryStream& stream) {
  if (!TImageLib::SaveState(stream)) return false;
  Serializer writer = Serializer::Writing(stream);
  SyncBlock(writer);
  SyncTexts(writer);
  return writer.Ok();
}

bool TMessageLib::LoadState(MemoryStream& stream) {
  if (!TImageLib::LoadState(stream)) return false;
  Serializer reader = Serializer::Reading(stream);
  SyncBlock(reader);
  SyncTexts(reader);
  // A failed read resets the window so no half-loaded fields remain.
  if (!reader.Ok()) {
    Reset();
    return false;
  }
  BoundLoadedValues();
  // The block holds where typing ended; the page is rebuilt by typing the text again.
  const uint8_t state = std::min<uint8_t>(state_, kPageFull);
  // Text and backlog are moved out because NewPage and FlushTo rewrite text_ and logText_. Typing
  // again with restoring_ set rebuilds the page up to the saved read position. After that, the
  // backlog, fade and state are put back.
  const std::string text = std::move(text_), logText = std::move(logText_);
  // A negative read position becomes 0, and one past the end becomes the text's size.
  const size_t readPosition = std::min(size_t(std::max(0, readPosition_)), text.size());
  const int32_t fadeLevel = fadeLevel_, fadeSpeedNow = fadeSpeedNow_;
  restoring_ = true;
  ResizeTextImage();
  state_ = kIdle;
  NewPage();
  text_ = text;
  logText_.clear();
  readPosition_ = 0;
  state_ = kTyping;
  FlushTo(readPosition);
  restoring_ = false;
  logText_ = logText;
  fadeLevel_ = std::clamp(fadeLevel, 0, kFadeFull);
  fadeSpeedNow_ = fadeSpeedNow;
  state_ = state;
  // Runs one 1 ms update with every mask bit set, starting from the restored state.
  Update(0xFFFFFFFF, 1);
  return true;
}

}  // namespace nax
