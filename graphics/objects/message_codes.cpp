// What each text code does to a message window.
#include <algorithm>

#include "graphics/objects/message_lib.h"
#include "graphics/objects/text_codes.h"

namespace nax {
namespace {

// value := the argument, or the previous value without one; previous := the old value.
template <typename T>
void Change(T& value, T& previous, T next) {
  previous = value;
  value = next;
}

}  // namespace

// Applies one parsed code and tells ProcessStep how to go on. kNext reads further in the same
// step, kEndStep ends the step, and kRetry also rewinds to this code so that it runs again on a
// later step.
TMessageLib::AfterCode TMessageLib::ApplyCode(const SplitCode& split) {
  const TextCodeInfo* info = FindTextCode(split.name);
  // Unknown codes, and codes whose bit is set in their group of the disabled mask, are skipped
  // without effect.
  if (!info) return AfterCode::kNext;
  const uint8_t disabled[] = {disabled_.a, disabled_.b, disabled_.c};
  if ((disabled[info->group] & info->bit) != 0) return AfterCode::kNext;
  const TextCodeArgs args{split};
  // One character cell, computed in 64 bits so that size plus pitch cannot overflow.
  const int64_t cellW = int64_t(sizeW_) + pitchX_, cellH = int64_t(sizeH_) + pitchY_;
  switch (info->code) {
    case TextCode::kColour:
      // A bare code takes the previous colour, and Change stores the old one as previous, so two
      // bare codes in a row toggle between the last two colours.
      Change(colour_, previousColour_, args.Colour(0, previousColour_));
      break;
    case TextCode::kFont:
      CodeFont(args.Int(0, previousFont_));
      break;
    case TextCode::kIndentBy:
      CodeIndentBy(args.Int(0, 0));
      break;
    case TextCode::kIndentByPercent:
      // Percent of one cell width, with one whole cell as the fallback value.
      CodeIndentBy(args.Percent(0, cellW, int32_t(cellW)));
      break;
    case TextCode::kNewLine:
      CodeNewLine(args.Int(0, 0), false);
      break;
    case TextCode::kNewLinePercent:
      CodeNewLine(args.Percent(0, cellH, 0), false);
      break;
    case TextCode::kNewLineNoIndent:
      CodeNewLine(args.Int(0, 0), true);
      break;
    case TextCode::kNewLineNoIndentPercent:
      CodeNewLine(args.Percent(0, cellH, 0), true);
      break;
    case TextCode::kPosition:
      CodePosition(args.Int(0, 0), args.Int(1, 0));
      break;
    case TextCode::kPositionPercent:
      // Percents of the area's size, so 50,50 puts the pen at the centre of the area.
      CodePosition(args.Percent(0, AreaWidth(), 0), args.Percent(1, AreaHeight(), 0));
      break;
    case TextCode::kCentre:
    case TextCode::kRight:
      CodeAlign(split.rest, info->code == TextCode::kRight);
      break;
    case TextCode::kSize:
      CodeSize(args.Int(0, previousSizeW_), args.Int(1, previousSizeH_));
      break;
    case TextCode::kSizePercent:
      CodeSize(args.Percent(0, sizeW_, previousSizeW_), args.Percent(1, sizeH_, previousSizeH_));
      break;
    case TextCode::kPitch:
      CodePitch(args.Int(0, previousPitchX_), args.Int(1, previousPitchY_));
      break;
    case TextCode::kPitchPercent:
      CodePitch(args.Percent(0, pitchX_, previousPitchX_),
                args.Percent(1, pitchY_, previousPitchY_));
      break;
    case TextCode::kWait:
      // Instant mode drops waits. A negative wait counts as none, and a bare code waits 100.
      if (!instant_) waitRemaining_ = std::max(0, args.Int(0, 100));
      break;
    case TextCode::kSpeed:
      // The value -1, also given by a bare code, clears the override, so Interval falls back to
      // the player's speed or the default.
      intervalOverride_ = args.Int(0, -1);
      break;
    case TextCode::kRubyPitch:
      rubyPitchX_ = args.Int(0, 0);
      rubyPitchY_ = args.Int(1, 0);
      break;
    case TextCode::kRubySize:
      rubySizeW_ = args.Int(0, 12);
      rubySizeH_ = args.Int(1, 12);
      break;
    case TextCode::kRuby:  // drawn at once; the base is typed in the steps after
      // kRetry when the ruby is not drawn, so the same code is read again on a later step.
      return CodeRuby(args.Text(0), args.Text(1)) ? AfterCode::kEndStep : AfterCode::kRetry;
    case TextCode::kRubyOffset:
      rubyOffsetX_ = args.Int(0, 0);
      rubyOffsetY_ = args.Int(1, -12);
      break;
    case TextCode::kRubyFont:
      rubyFont_ = args.Int(0, 7);
      break;
    case TextCode::kRubyColour:
      Change(rubyColour_, previousRubyColour_, args.Colour(0, 0xFFFFFFFF));
      break;
    case TextCode::kLimit:
      limit_ = args.Int(0, 0);
      // A new limit restarts the measured extent that DrawCharacter compares it with.
      extent_ = 0;
      break;
  }
  return AfterCode::kNext;
}

void TMessageLib::CodeFont(int32_t font) {
  // Fonts outside 0..7 are ignored and leave both the font and the previous font unchanged.
  if (font >= 0 && font < 8) Change(font_, previousFont_, font);
}

void TMessageLib::CodeIndentBy(int32_t n) {
  // Both pen coordinates are then kept non-negative, so a negative indent stops at the area's
  // edge.
  MovePen(Along(), n);
  penX_ = std::max(0, penX_);
  penY_ = std::max(0, penY_);
}

void TMessageLib::CodeNewLine(int32_t n, bool noIndent) {
  NewLine(n);
  // Along() refers to the pen coordinate that runs along the line, so this puts the pen at the
  // very start of the line rather than at the indent.
  if (noIndent) Along() = 0;
}

void TMessageLib::CodePosition(int32_t x, int32_t y) {
  penX_ = std::clamp(x, 0, std::max(0, AreaWidth()));
  penY_ = std::clamp(y, 0, std::max(0, AreaHeight()));
  // Clamped into the area, where an inverted area counts as zero wide; the hanging count of the
  // line restarts.
  hanging_ = 0;
}

void TMessageLib::CodeAlign(std::string_view text, bool right) {
  const int32_t width = TextWidth(text, sizeW_, pitchX_);
  const int64_t room = int64_t(LineExtent()) - width;
  // Right alignment leaves one character width free. With extent 400 and text width 100, centring
  // starts at 150, and right alignment with size 32 starts at 268. Negative room starts at 0.
  Along() = int32_t(std::max<int64_t>(0, right ? room - sizeW_ : room / 2));
  Enqueue(text);
}

void TMessageLib::Enqueue(std::string_view text) {
  // Prepends the text to the unread rest of the queue and drops what was already read, so the
  // aligned text is typed next.
  queue_ = std::string(text) + queue_.substr(std::min(queue_.size(), size_t(queuePosition_)));
  queuePosition_ = 0;
}

void TMessageLib::CodeSize(int32_t w, int32_t h) {
  // Kept so that a bare size code can restore them.
  previousSizeW_ = sizeW_;
  previousSizeH_ = sizeH_;
  sizeW_ = w;
  sizeH_ = h;
}

void TMessageLib::CodePitch(int32_t x, int32_t y) {
  previousPitchX_ = pitchX_;
  previousPitchY_ = pitchY_;
  pitchX_ = x;
  pitchY_ = y;
  if (vertical_) {
    // The first column keeps the line gap from the right edge, as the first line keeps
    // it from the top.
    penX_ = std::min(penX_, AreaWidth() - sizeH_ - pitchY_);
  } else {
    // Keeps the first line at least one line gap below the top.
    penY_ = std::max(penY_, pitchY_);
  }
}

}  // namespace nax
