// What a message window needs from the engine, handed in by whoever creates it: the font
// table it draws with, the player's reading settings and the speaker's actor, the voice
// channels and the backlog. The window never reaches the script or the controller itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/sound_channels.h"

namespace nax {

class FontTable;

// The player's settings and the engine's reading state as the window sees them.
class MessageHost {
 public:
  virtual ~MessageHost() = default;
  // The player's typing interval in ms, for windows that follow it.
  virtual int32_t MessageSpeed() const = 0;
  // Auto-read time per drawn character and per full page, in ms.
  virtual int32_t AutoPlayWaitTime() const = 0;
  virtual int32_t AutoPlayClickTime() const = 0;
  virtual int32_t ActorVolume(int actor) const = 0;
  virtual bool ActorMute(int actor) const = 0;
  // The actor a speaker's voice belongs to (31 when no list names it).
  virtual int SpeakerActor(std::string_view name) const = 0;
  // True while the interpreter that drives this window skips.
  virtual bool Skipping() const = 0;
  // Lengthens the auto-read delay before the next click is taken.
  virtual void AddAutoReadDelay(int32_t ms) = 0;
};

// The window's voice on the sound channels.
class MessageVoice {
 public:
  virtual ~MessageVoice() = default;
  virtual void StopVoice(int channel) = 0;
  // Loads the voice forced in the voice group and plays it once.
  virtual bool PlayVoice(int channel, std::string_view file, const VoiceRequest& voice) = 0;
  // Every voice of `actor` playing once fades out over 500 ms.
  virtual void FadeVoices(int32_t actor) = 0;
};

// The voice operations on the engine's sound channels.
class SoundChannelVoice final : public MessageVoice {
 public:
  explicit SoundChannelVoice(TSound& sound) : sound_(sound) {}
  void StopVoice(int channel) override { sound_.StopStream(channel); }
  bool PlayVoice(int channel, std::string_view file, const VoiceRequest& voice) override {
    return sound_.PlayVoice(channel, file, voice);
  }
  void FadeVoices(int32_t actor) override { sound_.FadeVoices(actor); }

 private:
  TSound& sound_;
};

// The backlog as the window fills it.
class MessageLog {
 public:
  virtual ~MessageLog() = default;
  virtual void Add(std::string_view text, std::string_view name, int32_t gain, int32_t volume,
                   int32_t skipThreshold, int32_t startMs, std::string_view voice) = 0;
};

struct MessageServices {
  FontTable& fonts;
  MessageHost& host;
  MessageVoice* voice = nullptr;  // none: voices are neither played nor faded
  MessageLog* log = nullptr;      // none: SendToLog only clears the log text
};

}  // namespace nax
