// TMessageLib: the display object that types text into a window, one character per
// typing interval, with style codes in square brackets ("[p,10,20]"), Japanese line
// breaking, vertical writing, ruby, a page-full wait for the reader and a fading text layer.
// The text image is drawn above the window, or through the window picture's message layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/core/argb_image.h"
#include "graphics/objects/image_lib.h"
#include "graphics/objects/message_host.h"

namespace nax {

struct TextPen {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TextPen&) const = default;
};

// The three bytes of text codes a window ignores (a code whose bit is set is skipped
// with its arguments).
struct DisabledCodes {
  uint8_t a = 0;
  uint8_t b = 0;
  uint8_t c = 0;
  bool operator==(const DisabledCodes&) const = default;
};

struct SplitCode;

class TMessageLib : public TImageLib {
 public:
  static constexpr size_t kBlockBytes = 668;
  static constexpr int32_t kMessageInterval = 50;
  static constexpr uint32_t kClearColour = 0x00888888;
  static constexpr int kFadeFull = 1024;
  static constexpr int32_t kFullFadeSpeed = 1024000;  // a fade over 1 ms
  static constexpr size_t kShortText = 127;

  enum : uint8_t { kIdle = 0, kTyping = 1, kPageFull = 2 };

  TMessageLib(const ImageServices& image, const MessageServices& message,
              const bool* deferred = nullptr);
  ~TMessageLib() override;

  void Reset() override;
  void Update(uint32_t mask, int64_t elapsed) override;
  void Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) override;
  void Show() override;
  void Hide() override;
  void Enable() override;
  void Disable() override;
  bool SaveState(MemoryStream& stream) override;
  bool LoadState(MemoryStream& stream) override;
  int MessageState() const override { return state_; }

  // --- Text ---
  void AddText(std::string_view text);
  // `code` without its brackets, e.g. "p,10,20".
  void AddCode(std::string_view code);
  void NewPage();
  // Types everything at once.
  void Flush();
  // The reader's click: typing shows the rest at once, a full page scrolls one line.
  void Advance(uint32_t mask);

  // --- Layout and behaviour ---
  void SetArea(int left, int top, int right, int bottom);
  void SetVertical(bool vertical);
  void SetIndent(int32_t indent);
  void SetFadeTime(int32_t ms);
  void SetAutoScroll(bool on) { autoScroll_ = on; }
  void SetAutoWaitCounting(bool on) { autoWaitCounting_ = on; }
  void SetHangingOpeners(std::string_view openers);
  void SetDisabledCodes(DisabledCodes codes) { disabled_ = codes; }
  // Script message windows type at the player's text speed unless a speed code says else.
  void SetFollowPlayerSpeed(bool on) { followPlayerSpeed_ = on; }
  void SetLog(MessageLog* log) { log_ = log; }

  // --- Style: each appends the code that makes the change ---
  void SetPos(int x, int y);
  void SetSize(int w, int h);
  void SetPitch(int x, int y);
  void SetColour(uint32_t colour);
  void SetFont(int font);
  void SetSpeed(int ms);
  // Nothing while the window types instantly.
  void SetWait(int ms);
  void SetRubyColour(uint32_t colour);
  void SetRubyFont(int font);
  void SetRubyPitch(int x, int y);
  void SetRubySize(int w, int h);
  void SetRubyOffset(int x, int y);

  // --- Speaker and voice ---
  void SetSpeakerName(std::string_view name);
  void SetVoiceVolume(int32_t volume) { voiceVolume_ = volume; }
  // The voice's silence-skip threshold and start position (ms), as the backlog replays it.
  void SetVoiceSkipThreshold(int32_t threshold) { voiceSkipThreshold_ = threshold; }
  void SetVoiceStart(int32_t ms) { voiceStart_ = ms; }
  void SetVoiceGainControl(int32_t mode) { voiceGainControl_ = mode; }
  // Stores the voice of the current message and, with `play`, plays it on the lip-sync
  // channel unless the speaker is muted or the engine skips.
  void SetVoice(std::string_view file, bool play);
  // Hands the message to the backlog when it shows anything, then forgets it.
  void SendToLog();

  // --- Queries ---
  bool HasVisibleText() const;
  TextPen PenPosition() const { return {penX_, penY_}; }
  int State() const { return state_; }
  bool Vertical() const { return vertical_; }
  int32_t Indent() const { return indent_; }
  bool AutoScroll() const { return autoScroll_; }
  bool AutoWaitCounting() const { return autoWaitCounting_; }
  const std::string& HangingOpeners() const { return hangingOpeners_; }
  const std::string& SpeakerName() const { return speakerName_; }
  const std::string& VoiceFile() const { return voiceFile_; }
  int32_t VoiceVolume() const { return voiceVolume_; }
  int32_t VoiceSkipThreshold() const { return voiceSkipThreshold_; }
  int32_t VoiceStart() const { return voiceStart_; }
  int32_t VoiceGainControl() const { return voiceGainControl_; }
  const std::string& Text() const { return text_; }
  const std::string& LogText() const { return logText_; }
  int32_t FadeLevel() const { return fadeLevel_; }
  TARGB8888& TextImage() { return textImage_; }

 protected:
  // Buttons: instant captions without a page check.
  void SetTypingDefaults(int32_t interval, bool pageCheck, bool instant);
  const MessageServices& Services() const { return services_; }

 private:
  struct Token;

  // Typing.
  bool ProcessStep();
  bool NextToken(Token& token);
  // What typing does after a code: go on to the next token, end the step, or end it and
  // meet the code again after a new line or page.
  enum class AfterCode : uint8_t { kNext, kEndStep, kRetry };
  AfterCode ApplyCode(const SplitCode& code);
  int32_t Interval() const;
  void TypeFor(int64_t elapsed);
  void FlushTo(size_t readPosition);
  // Drawing one character; false when a new line or page came first.
  bool DrawCharacter(std::string_view character);
  bool BreakBefore(std::string_view character);
  bool PageFull();
  void NewLine(int32_t n);
  // One line, or, when the page scrolls by itself, as many as bring the pen back inside
  // at once (the same picture as one line per step).
  void ScrollLine(bool untilInside);
  void PullBackOpener(std::string_view character);
  void GrowDirty(int left, int top, int right, int bottom);
  void AddAutoRead(int32_t ms);
  int32_t TextWidth(std::string_view text, int32_t sizeW, int32_t pitchX) const;
  // Pens and extents saturate far beyond any image instead of overflowing.
  static int32_t Saturated(int64_t value);
  void MovePen(int32_t& pen, int64_t delta) { pen = Saturated(pen + delta); }
  int32_t AreaWidth() const { return area_[2] - area_[0]; }
  int32_t AreaHeight() const { return area_[3] - area_[1]; }
  bool AreaEmpty() const { return AreaWidth() <= 0 || AreaHeight() <= 0; }
  int32_t LineExtent() const { return vertical_ ? AreaHeight() : AreaWidth(); }
  int32_t& Along() { return vertical_ ? penY_ : penX_; }
  int32_t Along() const { return vertical_ ? penY_ : penX_; }

  // Codes.
  void CodeFont(int32_t font);
  void CodeIndentBy(int32_t n);
  void CodeNewLine(int32_t n, bool noIndent);
  void CodePosition(int32_t x, int32_t y);
  void CodeAlign(std::string_view text, bool right);
  void CodeSize(int32_t w, int32_t h);
  void CodePitch(int32_t x, int32_t y);
  // False when the base must wait for a new line or page.
  bool CodeRuby(std::string_view base, std::string_view ruby);
  // Typed before the rest of the queue and the text.
  void Enqueue(std::string_view text);
  void Restate();
  void Append(std::string_view text);

  void ResizeTextImage();
  void FadeBy(int32_t delta);
  void SyncBlock(Serializer& s);
  void SyncTexts(Serializer& s);
  // Brings values read from save data into the ranges the window keeps.
  void BoundLoadedValues();

  MessageServices services_;
  MessageLog* log_ = nullptr;
  TARGB8888 textImage_;
  int32_t defaultInterval_ = kMessageInterval;
  bool pageCheck_ = true;
  bool instant_ = false;
  std::array<int32_t, 4> dirty_{1000, 1000, 0, 0};
  int64_t accumulator_ = 0;
  int32_t charsDrawn_ = 0, lineChars_ = 0;
  int32_t limit_ = 0, extent_ = 0;
  int32_t lineHeight_ = 0;
  bool restoring_ = false;
  uint8_t previousState_ = kIdle;
  bool followPlayerSpeed_ = false;
  // The persistent block, in order.
  uint8_t state_ = kIdle;
  bool vertical_ = false;
  int32_t font_ = 0, previousFont_ = 0;
  std::array<int32_t, 4> area_{};
  int32_t penX_ = 0, penY_ = 0;
  int32_t pitchX_ = 0, pitchY_ = 0, previousPitchX_ = 0, previousPitchY_ = 0;
  int32_t sizeW_ = 32, sizeH_ = 32, previousSizeW_ = 32, previousSizeH_ = 32;
  int32_t readPosition_ = 0;
  uint32_t colour_ = 0xFFFFFFFF, previousColour_ = 0xFFFFFFFF;
  int32_t rubySizeW_ = 12, rubySizeH_ = 12;
  uint32_t rubyColour_ = 0xFFFFFFFF, previousRubyColour_ = 0xFFFFFFFF;
  int32_t rubyFont_ = 7;
  int32_t rubyPitchX_ = 0, rubyPitchY_ = 0;
  int32_t rubyOffsetX_ = 0, rubyOffsetY_ = -8;
  int32_t waitRemaining_ = 0;
  std::string speakerName_;
  std::string voiceFile_;
  int32_t voiceVolume_ = 255;
  int32_t voiceSkipThreshold_ = 0, voiceStart_ = 0;
  int32_t voiceGainControl_ = 0;
  int32_t fadeLevel_ = 0, fadeSpeedNow_ = 0, fadeSpeed_ = 1024000;
  int32_t indent_ = 0;
  std::string hangingOpeners_;
  int32_t intervalOverride_ = -1;
  bool autoScroll_ = false;
  bool autoWaitCounting_ = false;
  // After the block.
  std::string text_;
  std::string logText_;
  std::string queue_;
  int32_t queuePosition_ = 0;
  DisabledCodes disabled_;
  int32_t hanging_ = 0;
};

}  // namespace nax
