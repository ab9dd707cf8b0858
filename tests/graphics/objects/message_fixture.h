// What a message window is given, made by the test: a font table whose eight fonts are one
// solid bitmap font (every two-byte character fills its whole cell, a one-byte character
// half its width), and a host, voice and backlog that record what the window asks of them.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/fonts.h"
#include "graphics/objects/message_host.h"
#include "platform/glyph_rasterizer.h"

namespace nax::test {

inline std::unique_ptr<GlyphSet> SolidGlyphSet() {
  auto set = std::make_unique<GlyphSet>();
  set->cellWidth = set->cellHeight = 8;
  set->pageCount = 1;
  set->pageWidth = set->pageHeight = 8 * GlyphSet::kCellsPerSide;
  set->pages.assign(size_t(set->pageWidth) * set->pageHeight, 1);
  set->colours[1] = 0xFFFFFFFF;
  for (int index = 1; index < GlyphSet::kGlyphs; ++index) {
    set->locators[size_t(index)] = 1;  // page 0, row 0, column 1: every glyph the same
    set->widthRatios[size_t(index)] = index <= 0xFF ? 64 : 128;
    set->heightRatios[size_t(index)] = 128;
  }
  return set;
}

class NoGlyphs final : public platform::GlyphRasterizer {
 public:
  bool Rasterize(const platform::GlyphRequest&, platform::GlyphBitmap&) override { return false; }
};

struct SolidFonts {
  NoGlyphs glyphs;
  FontTable fonts{glyphs};
  SolidFonts() {
    for (int i = 0; i < FontTable::kFontCount; ++i) {
      fonts.Font(i).SetBitmap(std::make_unique<TBitmapFont>(SolidGlyphSet(), SolidGlyphSet()));
    }
  }
};

class RecordingHost final : public MessageHost {
 public:
  int32_t MessageSpeed() const override { return messageSpeed; }
  int32_t AutoPlayWaitTime() const override { return autoPlayWaitTime; }
  int32_t AutoPlayClickTime() const override { return autoPlayClickTime; }
  int32_t ActorVolume(int actor) const override { return actor == 3 ? actor3Volume : 255; }
  bool ActorMute(int actor) const override { return actor == 3 && actor3Muted; }
  // "Ann" speaks as actor 3; everyone else as 31.
  int SpeakerActor(std::string_view name) const override { return name == "Ann" ? 3 : 31; }
  bool Skipping() const override { return skipping; }
  void AddAutoReadDelay(int32_t ms) override { autoReadDelay += ms; }

  int32_t messageSpeed = 10, autoPlayWaitTime = 100, autoPlayClickTime = 2000;
  int32_t actor3Volume = 128;
  bool actor3Muted = false, skipping = false;
  int64_t autoReadDelay = 0;
};

class RecordingVoice final : public MessageVoice {
 public:
  void StopVoice(int channel) override { calls.push_back("stop " + std::to_string(channel)); }
  bool PlayVoice(int channel, std::string_view file, const VoiceRequest& voice) override {
    calls.push_back("play " + std::to_string(channel) + " " + std::string(file));
    played = voice;
    return true;
  }
  void FadeVoices(int32_t actor) override { calls.push_back("fade " + std::to_string(actor)); }

  std::vector<std::string> calls;
  VoiceRequest played;
};

struct LogEntry {
  std::string text, name;
  int32_t gain, volume, skipThreshold, startMs;
  std::string voice;
  bool operator==(const LogEntry&) const = default;
};

class RecordingLog final : public MessageLog {
 public:
  void Add(std::string_view text, std::string_view name, int32_t gain, int32_t volume,
           int32_t skipThreshold, int32_t startMs, std::string_view voice) override {
    entries.push_back({std::string(text), std::string(name), gain, volume, skipThreshold, startMs,
                       std::string(voice)});
  }
  std::vector<LogEntry> entries;
};

struct MessageWorld {
  SolidFonts solid;
  RecordingHost host;
  RecordingVoice voice;
  RecordingLog log;
  MessageServices Message() { return {solid.fonts, host, &voice, &log}; }
  // Drops what was recorded (a fuzz target keeps one world for every input).
  void Forget() {
    voice.calls.clear();
    log.entries.clear();
    host.autoReadDelay = 0;
  }
};

}  // namespace nax::test
