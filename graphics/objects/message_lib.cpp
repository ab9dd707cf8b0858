/*
 * Types text into the window's own image one character at a time. Text and bracketed codes are
 * appended to text_, and to logText_ for the backlog. Update spends elapsed time in steps of one
 * interval. Each ProcessStep reads tokens from the insert queue before text_ and applies codes
 * until one character is drawn. Drawing handles line breaks, hanging punctuation, full pages and
 * the dirty rectangle that Draw hands to the cell list. NewPage clears the page and restates the
 * current settings as codes, so each new page starts from them.
 */
#include "graphics/objects/message_lib.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "data/data_lookup.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/fonts.h"
#include "graphics/objects/line_breaking.h"
#include "graphics/objects/text_codes.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// Bounds the steps that one update may take, so a zero interval or a huge elapsed time cannot loop
// without end.
constexpr int kMaxStepsPerUpdate = 4096;

std::string Format(const char* format, int a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

std::string Format(const char* format, int a, int b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

}  // namespace

// The next piece of text to type: one character or one whole bracketed code.
struct TMessageLib::Token {
  std::string_view text;
  bool code = false;
  bool fromQueue = false;
  size_t start = 0;  // where it began, for a rewind
};

TMessageLib::TMessageLib(const ImageServices& image, const MessageServices& message,
                         const bool* deferred)
    : TImageLib(image, deferred), services_(message), log_(message.log) {
  // Binds the text image so the animation can draw it; the destructor unbinds it before the member
  // image is destroyed.
  Animation().BindMessageImage(&textImage_);
  TMessageLib::Reset();
}

TMessageLib::~TMessageLib() { Animation().BindMessageImage(nullptr); }

void TMessageLib::SetTypingDefaults(int32_t interval, bool pageCheck, bool instant) {
  defaultInterval_ = interval;
  pageCheck_ = pageCheck;
  instant_ = instant;
}

void TMessageLib::Reset() {
  TImageLib::Reset();
  SetTypingDefaults(kMessageInterval, true, false);
  // Inverted dirty rectangle (left 1000, right 0). It stays empty until GrowDirty's min and max
  // pull it around drawn text.
  dirty_ = {1000, 1000, 0, 0};
  accumulator_ = 0;
  charsDrawn_ = lineChars_ = limit_ = extent_ = lineHeight_ = 0;
  restoring_ = false;
  previousState_ = state_ = kIdle;
  vertical_ = false;
  font_ = previousFont_ = 0;
  area_.fill(0);
  penX_ = penY_ = 0;
  pitchX_ = pitchY_ = previousPitchX_ = previousPitchY_ = 0;
  sizeW_ = sizeH_ = previousSizeW_ = previousSizeH_ = 32;
  readPosition_ = 0;
  colour_ = previousColour_ = rubyColour_ = previousRubyColour_ = 0xFFFFFFFF;
  rubySizeW_ = rubySizeH_ = 12;
  rubyFont_ = 7;
  rubyPitchX_ = rubyPitchY_ = rubyOffsetX_ = 0;
  rubyOffsetY_ = -8;
  waitRemaining_ = 0;
  speakerName_.clear();
  voiceFile_.clear();
  voiceVolume_ = 255;
  voiceSkipThreshold_ = voiceStart_ = voiceGainControl_ = 0;
  fadeLevel_ = fadeSpeedNow_ = 0;
  fadeSpeed_ = kFullFadeSpeed;
  indent_ = 0;
  hangingOpeners_ = "「（"_sj;
  intervalOverride_ = -1;
  autoScroll_ = autoWaitCounting_ = false;
  text_.clear();
  logText_.clear();
  queue_.clear();
  queuePosition_ = 0;
  disabled_ = {};
  hanging_ = 0;
  // Runs last because the image size follows the area that was just zeroed, which gives the
  // minimum of 4 × 4.
  ResizeTextImage();
}

// Clamps to ±2^30, which leaves room for the sum of two saturated values to still fit in 32 bits.
int32_t TMessageLib::Saturated(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, -(int64_t(1) << 30), int64_t(1) << 30));
}

void TMessageLib::SetIndent(int32_t indent) {
  indent_ = std::clamp(indent, -kCodeValueLimit, kCodeValueLimit);
}

void TMessageLib::ResizeTextImage() {
  // abs lets an inverted area still give a positive size; each side is at least 4 pixels.
  const int w = std::max(4, std::abs(AreaWidth())), h = std::max(4, std::abs(AreaHeight()));
  textImage_.SetSize(w, h);
  textImage_.FillRect({0, 0, w, h}, kClearColour);
  textImage_.MarkChanged();
}

// --- Fading ---

void TMessageLib::FadeBy(int32_t delta) {
  fadeLevel_ = int32_t(std::clamp<int64_t>(int64_t(fadeLevel_) + delta, 0, kFadeFull));
}

void TMessageLib::SetFadeTime(int32_t ms) {
  // Update adds elapsed × speed / 1000 to the level. A zero or negative time skips the division
  // and uses the full speed.
  fadeSpeed_ = ms <= 0 ? kFullFadeSpeed : kFullFadeSpeed / ms;
}

void TMessageLib::Show() {
  TImageLib::Show();
  // Show becomes fully visible at once and keeps a rising speed; Hide drops to 0 with a falling
  // speed.
  fadeLevel_ = kFadeFull;
  fadeSpeedNow_ = fadeSpeed_;
}

void TMessageLib::Hide() {
  TImageLib::Hide();
  fadeLevel_ = 0;
  fadeSpeedNow_ = -fadeSpeed_;
}

void TMessageLib::Enable() {
  fadeSpeedNow_ = fadeSpeed_;
  // Moves the level by what one unit of elapsed time would give, so the change shows at once.
  FadeBy(fadeSpeed_ / 1000);
  TImageLib::Enable();
}

void TMessageLib::Disable() {
  TImageLib::Disable();
  fadeSpeedNow_ = -fadeSpeed_;
  FadeBy(-fadeSpeed_ / 1000);
}

// --- Adding text ---

void TMessageLib::Append(std::string_view text) {
  text_ += text;
  logText_ += text;
}

void TMessageLib::AddText(std::string_view text) {
  if (Active()) Enable();
  Append(CarriageReturnsToNewLines(text));
  state_ = kTyping;
  // With a zero interval, everything appended is typed at once.
  if (Interval() == 0) Flush();
}

void TMessageLib::AddCode(std::string_view code) {
  // Codes are stored lower-cased inside brackets and are read back along the same path as script
  // text.
  Append("[" + text::ToLower(code) + "]");
  state_ = kTyping;
}

void TMessageLib::SetPos(int x, int y) { AddCode(Format("p,%d,%d", x, y)); }
void TMessageLib::SetSize(int w, int h) { AddCode(Format("s,%d,%d", w, h)); }
void TMessageLib::SetPitch(int x, int y) { AddCode(Format("pi,%d,%d", x, y)); }
// Zero-padded: the colour reader refuses spaces.
void TMessageLib::SetColour(uint32_t colour) { AddCode(Format("c,$%08x", int(colour))); }
void TMessageLib::SetFont(int font) { AddCode(Format("f,%d", font)); }
void TMessageLib::SetSpeed(int ms) { AddCode(Format("spd,%d", ms)); }
void TMessageLib::SetRubyColour(uint32_t colour) { AddCode(Format("rc,$%08x", int(colour))); }
void TMessageLib::SetRubyFont(int font) { AddCode(Format("rf,%d", font)); }
void TMessageLib::SetRubyPitch(int x, int y) { AddCode(Format("rpi,%d,%d", x, y)); }
void TMessageLib::SetRubySize(int w, int h) { AddCode(Format("rs,%d,%d", w, h)); }
void TMessageLib::SetRubyOffset(int x, int y) { AddCode(Format("rp,%d,%d", x, y)); }

void TMessageLib::SetWait(int ms) {
  // In instant mode no wait code is appended at all.
  if (!instant_) AddCode(Format("w,%d", ms));
}

void TMessageLib::SetHangingOpeners(std::string_view openers) {
  hangingOpeners_ = text::CutToBytes(openers, kShortText);
}

void TMessageLib::SetSpeakerName(std::string_view name) {
  speakerName_ = text::CutToBytes(name, kShortText);
}

// --- Pages and areas ---

void TMessageLib::SetArea(int left, int top, int right, int bottom) {
  std::array<int32_t, 4> area{left, top, right, bottom};
  for (int32_t& side : area) side = std::clamp(side, -kCodeValueLimit, kCodeValueLimit);
  // An unchanged area keeps the page. Any change first flushes pending text, which was laid out
  // for the old area.
  if (area == area_) return;
  Flush();
  area_ = area;
  ResizeTextImage();
  NewPage();  // after storing: the new page's pen follows the new area
}

void TMessageLib::SetVertical(bool vertical) {
  vertical_ = vertical;
  NewPage();
}

void TMessageLib::Restate() {
  // Vertical pages start at the rightmost column; horizontal pages start one line gap below the
  // top.
  const int32_t x = vertical_ ? AreaWidth() - sizeH_ - pitchY_ : indent_;
  const int32_t y = vertical_ ? indent_ : std::max(0, pitchY_);
  const std::string codes[] = {
      Format("p,%d,%d", x, y),
      Format("spd,%d", intervalOverride_),
      Format("f,%d", font_),
      Format("c,$%08x", int(colour_)),
      Format("pi,%d,%d", pitchX_, pitchY_),
      Format("s,%d,%d", sizeW_, sizeH_),
      Format("rf,%d", rubyFont_),
      Format("rc,$%08x", int(rubyColour_)),
      Format("rpi,%d,%d", rubyPitchX_, rubyPitchY_),
      Format("rs,%d,%d", rubySizeW_, rubySizeH_),
      Format("rp,%d,%d", rubyOffsetX_, rubyOffsetY_),
  };
  // Each code is appended, so the backlog text carries it, and applied at once. readPosition_ then
  // moves past the codes so that typing does not apply them a second time.
  for (const std::string& code : codes) {
    Append("[" + code + "]");
    ApplyCode(SplitTextCode(code));
  }
  readPosition_ = int32_t(text_.size());
}

void TMessageLib::NewPage() {
  Flush();
  textImage_.FillRect({0, 0, textImage_.Width(), textImage_.Height()}, kClearColour);
  textImage_.MarkChanged();
  text_.clear();
  logText_.clear();
  queue_.clear();
  queuePosition_ = readPosition_ = 0;
  limit_ = extent_ = lineHeight_ = 0;
  // Disabled codes are lifted while restating, so the page still starts from the actual settings.
  const DisabledCodes disabled = disabled_;
  disabled_ = {};
  Restate();
  disabled_ = disabled;
  dirty_ = {1000, 1000, 0, 0};
  charsDrawn_ = lineChars_ = hanging_ = 0;
  if (!restoring_ && services_.voice) {
    services_.voice->FadeVoices(services_.host.SpeakerActor(speakerName_));
  }
  fadeLevel_ = 0;
  // Level 0 with a falling speed keeps the page hidden until Show, Enable or Advance sets a rising
  // speed.
  fadeSpeedNow_ = -fadeSpeed_;
}

// --- Typing ---

int32_t TMessageLib::Interval() const {
  // An override from a code comes first, then the player's speed when followed, then the default.
  // Negative values become 0.
  int32_t interval = defaultInterval_;
  if (intervalOverride_ >= 0) {
    interval = intervalOverride_;
  } else if (followPlayerSpeed_) {
    interval = services_.host.MessageSpeed();
  }
  return std::max(0, interval);
}

void TMessageLib::Update(uint32_t mask, int64_t elapsed) {
  TImageLib::Update(mask, elapsed);
  elapsed = std::max<int64_t>(0, elapsed);
  // Each update moves the fade by at most one second's worth of elapsed time.
  FadeBy(int32_t(std::min<int64_t>(elapsed, 1000) * fadeSpeedNow_ / 1000));
  if (state_ == kIdle) {
    ProcessStep();
  } else if (state_ == kTyping) {
    TypeFor(elapsed);
  }
  if (state_ == kPageFull) {
    SwitchTo("*OnScroll", false);
  } else if (CurrentLabelIs("*OnScroll")) {
    SwitchTo("*OffScroll", true);
  }
  previousState_ = state_;
}

void TMessageLib::TypeFor(int64_t elapsed) {
  // A pending wait uses up the elapsed time first, and time left over is not carried into typing.
  if (waitRemaining_ > 0) {
    waitRemaining_ = int32_t(std::max<int64_t>(0, waitRemaining_ - elapsed));
    return;
  }
  // Capped so that a long pause cannot build up an unbounded run of steps.
  accumulator_ = std::min<int64_t>(accumulator_ + elapsed, INT32_MAX);
  for (int i = 0; i < kMaxStepsPerUpdate; ++i) {
    const int32_t interval = Interval();
    if (accumulator_ < interval) break;
    accumulator_ -= interval;
    ProcessStep();
    if (state_ != kTyping) {
      // Dropping leftover time when typing stops keeps the next text from starting in a burst.
      accumulator_ = 0;
      break;
    }
  }
}

void TMessageLib::FlushTo(size_t readPosition) {
  const bool wasInstant = instant_;
  // Instant mode makes ProcessStep discard waits and scroll full pages instead of stopping.
  instant_ = true;
  // Each step either types, moves the pen or changes the state; one that does none of
  // these would repeat for ever.
  while (state_ != kIdle && size_t(readPosition_) < readPosition) {
    const auto before = std::tuple(readPosition_, queuePosition_, queue_.size(), penX_, penY_);
    waitRemaining_ = 0;
    ProcessStep();
    if (before == std::tuple(readPosition_, queuePosition_, queue_.size(), penX_, penY_)) break;
  }
  instant_ = wasInstant;
  accumulator_ = 0;
}

void TMessageLib::Flush() {
  // Nothing to do when idle with everything read; otherwise it types until idle.
  if (state_ == kIdle && size_t(readPosition_) >= text_.size()) return;
  state_ = kTyping;
  FlushTo(SIZE_MAX);
}

void TMessageLib::Advance(uint32_t mask) {
  // In typing state a click completes the text and makes it fully visible. When the page is full,
  // a click scrolls one line.
  if ((mask & InputMask()) == 0) return;
  if (state_ == kTyping) {
    Flush();
    fadeLevel_ = kFadeFull;
    fadeSpeedNow_ = fadeSpeed_;
  } else if (state_ == kPageFull) {
    ScrollLine(false);
  }
}

bool TMessageLib::NextToken(Token& token) {
  const bool fromQueue = size_t(queuePosition_) < queue_.size();
  // The queue, which alignment codes fill, is read before the main text.
  std::string_view source = fromQueue ? std::string_view(queue_) : std::string_view(text_);
  int32_t& position = fromQueue ? queuePosition_ : readPosition_;
  const size_t start = size_t(position);
  if (start >= source.size()) return false;
  const bool code = source[start] == '[';
  // A code runs up to where CodeEnd finds its end; any other token is one whole Shift-JIS
  // character.
  const size_t end = code ? CodeEnd(source, start) : text::NextChar(source, start);
  token = {source.substr(start, end - start), code, fromQueue, start};
  position = int32_t(end);
  return true;
}

bool TMessageLib::ProcessStep() {
  Token token;
  for (;;) {
    if (size_t(queuePosition_) >= queue_.size() && size_t(readPosition_) >= text_.size()) {
      state_ = kIdle;
      return false;
    }
    state_ = kTyping;
    if (waitRemaining_ > 0) {
      // Outside instant mode a pending wait ends the step, while instant mode discards it.
      if (!instant_) return false;
      waitRemaining_ = 0;
    }
    if (!NextToken(token)) continue;
    if (!token.code) break;
    std::string_view inside = token.text.substr(1);
    // A code left unclosed at the end of the text keeps all of its characters.
    if (!inside.empty() && inside.back() == ']') inside.remove_suffix(1);
    const AfterCode after = ApplyCode(SplitTextCode(inside));
    if (after == AfterCode::kRetry) {
      (token.fromQueue ? queuePosition_ : readPosition_) = int32_t(token.start);
    }
    if (after != AfterCode::kNext) return true;
  }
  PullBackOpener(token.text);
  // A character that is not drawn (because of a wait, a line just broken or a full page) is
  // rewound and read again on a later step.
  if (!DrawCharacter(token.text)) {
    (token.fromQueue ? queuePosition_ : readPosition_) = int32_t(token.start);
  }
  return true;
}

void TMessageLib::PullBackOpener(std::string_view character) {
  // Only for the first character of a line. The opener moves back by the indent, stopping at 0,
  // and then counts as that first character.
  if (lineChars_ != 0 || !HoldsCharacter(hangingOpeners_, character)) return;
  Along() = std::max(0, Along() - indent_);
  ++lineChars_;
}

void TMessageLib::AddAutoRead(int32_t ms) { services_.host.AddAutoReadDelay(ms); }

void TMessageLib::GrowDirty(int left, int top, int right, int bottom) {
  dirty_[0] = std::min(dirty_[0], left);
  dirty_[1] = std::min(dirty_[1], top);
  // Adds two pixels of margin at the right and bottom, then clamps to the image.
  dirty_[2] = std::max(dirty_[2], right) + 2;
  dirty_[3] = std::max(dirty_[3], bottom) + 2;
  const int w = textImage_.Width(), h = textImage_.Height();
  dirty_ = {std::clamp(dirty_[0], 0, w), std::clamp(dirty_[1], 0, h), std::clamp(dirty_[2], 0, w),
            std::clamp(dirty_[3], 0, h)};
  textImage_.MarkChanged();
}

bool TMessageLib::DrawCharacter(std::string_view character) {
  // An empty area or a reached limit swallows the character as if drawn. With limit 100, size 32
  // and pitch 0, drawing stops once extent passes 52.
  if (AreaEmpty() || (limit_ > 0 && limit_ < extent_ + (3 * pitchX_ + 3 * sizeW_) / 2)) {
    return true;
  }
  if (waitRemaining_ > 0 || BreakBefore(character) || PageFull()) return false;
  const TextExtent drawn = DrawText(services_.fonts, textImage_, penX_, penY_, vertical_, font_,
                                    colour_, sizeW_, sizeH_, character);
  GrowDirty(penX_, penY_, penX_ + drawn.x, penY_ + drawn.y);
  ++charsDrawn_;
  ++lineChars_;
  const int32_t advance = (vertical_ ? drawn.y : drawn.x) + pitchX_;
  MovePen(Along(), advance);
  extent_ = Saturated(int64_t(extent_) + advance);
  lineHeight_ = std::max(lineHeight_, sizeH_);
  if (autoWaitCounting_) {
    // Auto-read waits at least the typing speed for each character.
    AddAutoRead(std::max(services_.host.AutoPlayWaitTime(), services_.host.MessageSpeed()));
  }
  return true;
}

bool TMessageLib::BreakBefore(std::string_view character) {
  // A character wider than an empty line would only start new lines for ever: it is drawn
  // where the line starts, clipped.
  if (Along() <= std::max(0, indent_)) return false;
  if (!AtLineEnd(int(character.size()), sizeW_, pitchX_, Along(), LineExtent())) return false;
  switch (ClassifyForBreak(character)) {
    // A space may always hang past the end. A closer hangs only while nothing hangs yet on the
    // line, so a second closer still breaks.
    case BreakClass::kSpace:
      ++hanging_;
      return false;
    case BreakClass::kCloser:
      if (hanging_ == 0) {
        ++hanging_;
        return false;
      }
      break;
    case BreakClass::kOpener:
    case BreakClass::kOther:
      break;
  }
  // Openers and other characters start a new line, and the character is then tried again.
  NewLine(0);
  return true;
}

bool TMessageLib::PageFull() {
  if (!pageCheck_ || AreaEmpty()) return false;
  // Vertical pages fill leftwards and are full once the pen passes the left edge; horizontal pages
  // are full when the line would cross the bottom.
  const bool full = vertical_ ? penX_ < 0 : penY_ + sizeH_ > AreaHeight();
  if (!full) return false;
  // Instant or auto-scrolling windows scroll until the pen fits. Otherwise the window waits in
  // kPageFull for a click.
  if (instant_ || autoScroll_) {
    ScrollLine(true);
  } else {
    state_ = kPageFull;
    AddAutoRead(services_.host.AutoPlayClickTime());
  }
  return true;
}

void TMessageLib::NewLine(int32_t n) {
  lineHeight_ = std::max(lineHeight_, sizeH_);
  // Zero or less means one line: the tallest size on the line plus the line gap.
  if (n <= 0) n = lineHeight_ + pitchY_;
  if (vertical_) {
    MovePen(penX_, -int64_t(n));
    penY_ = indent_;
  } else {
    penX_ = indent_;
    MovePen(penY_, n);
  }
  lineChars_ = lineHeight_ = hanging_ = 0;
}

void TMessageLib::ScrollLine(bool untilInside) {
  // How far the pen stands past the page's end, or before its start (negative). Vertical
  // lines run leftwards, so their page scrolls to the right.
  const int64_t last = vertical_ ? 0 : int64_t(AreaHeight()) - sizeH_;
  const int64_t first = vertical_ ? int64_t(sizeH_) - AreaWidth() : 0;
  const int64_t along = vertical_ ? -int64_t(penX_) : penY_;
  // Positive past the page's end, negative before its start. For a horizontal page of height 200
  // with size 32, pen y 230 is off by 62. With pitch 8 a line is 40, so untilInside scrolls two
  // lines (80) and a click scrolls one line (40).
  const int64_t off = along > last ? along - last : along < first ? along - first : 0;
  const int64_t line = int64_t(sizeH_) + pitchY_;
  int64_t d = 0;
  if (off != 0 && line <= 0) {
    d = off;  // no line would ever bring the pen back: just far enough
  } else if (off != 0) {
    const int64_t lines = untilInside ? (std::abs(off) + line - 1) / line : 1;
    d = (off > 0 ? 1 : -1) * lines * line;
  }
  const int32_t shift = Saturated(d);
  if (vertical_) {
    MovePen(penX_, shift);
    penY_ = indent_;
  } else {
    penX_ = indent_;
    MovePen(penY_, -int64_t(shift));
  }
  if (shift != 0) {
    const int dx = vertical_ ? shift : 0, dy = vertical_ ? 0 : -shift;
    // The contents slide with the pen, and the dirty rectangle moves with them, clamped to the
    // image.
    textImage_.OffsetContents(dx, dy, kClearColour);
    if (dirty_[0] < dirty_[2]) {
      const int w = textImage_.Width(), h = textImage_.Height();
      dirty_ = {std::clamp(dirty_[0] + dx, 0, w), std::clamp(dirty_[1] + dy, 0, h),
                std::clamp(dirty_[2] + dx, 0, w), std::clamp(dirty_[3] + dy, 0, h)};
    }
    textImage_.MarkChanged();
  }
  lineChars_ = lineHeight_ = hanging_ = 0;
  state_ = kTyping;
}

int32_t TMessageLib::TextWidth(std::string_view text, int32_t sizeW, int32_t pitchX) const {
  int64_t width = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == '[') {
      pos = CodeEnd(text, pos);
      continue;
    }
    // Double-byte characters count as a whole size and single-byte ones as half, each plus pitch.
    // Codes add nothing.
    width += (text::CharLength(text, pos) == 2 ? sizeW : sizeW / 2) + int64_t(pitchX);
    pos = text::NextChar(text, pos);
  }
  return int32_t(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

// --- Draw ---

void TMessageLib::Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) {
  Animation().SetMessageImageBound(!MainName().empty());
  TImageLib::Draw(cells, mask, dy, dx);
  if ((mask & DrawMask()) == 0 || !MainName().empty() || fadeLevel_ <= 0) return;
  if (dirty_[0] >= dirty_[2] || dirty_[1] >= dirty_[3]) return;
  // Drawn only with no main image bound and some fade. The fade level becomes an alpha from 0 to
  // 255.
  const CellColour colour{2, 0xFFFFFF, 0, fadeLevel_ * 255 / kFadeFull};
  const int x = Saturated(int64_t(dx) + X() + area_[0] + dirty_[0]);
  const int y = Saturated(int64_t(dy) + Y() + area_[1] + dirty_[1]);
  cells.AddImage(x, y, colour, &textImage_, 0, Z() + 10,
                 {dirty_[0], dirty_[1], dirty_[2], dirty_[3]});
}

// --- Voice and backlog ---

void TMessageLib::SetVoice(std::string_view file, bool play) {
  voiceFile_ = text::CutToBytes(NormalizeDataName(file), kShortText);
  // The file name is kept even without a voice service, so the backlog still receives it.
  if (voiceFile_.empty() || !services_.voice) return;
  const MessageHost& host = services_.host;
  const int actor = host.SpeakerActor(speakerName_);
  services_.voice->StopVoice(LipSyncChannel());
  // The previous voice stops even when the new one is muted, not requested or skipped.
  if (host.ActorMute(actor) || !play || host.Skipping()) return;
  // Actor volume scaled by the window's voice volume, so 255 keeps it unchanged.
  const VoiceRequest request{actor, int(int64_t(host.ActorVolume(actor)) * voiceVolume_ / 255),
                             voiceStart_, voiceSkipThreshold_, voiceGainControl_};
  services_.voice->PlayVoice(LipSyncChannel(), voiceFile_, request);
}

bool TMessageLib::HasVisibleText() const { return HasVisibleCharacters(logText_); }

void TMessageLib::SendToLog() {
  // Only text with visible characters reaches the backlog, and the log text is cleared either way.
  if (log_ && HasVisibleText()) {
    log_->Add(logText_, speakerName_, voiceGainControl_, voiceVolume_, voiceSkipThreshold_,
              voiceStart_, voiceFile_);
  }
  logText_.clear();
}

}  // namespace nax
