// TSSound, one stream channel: an Ogg Vorbis decoder in its slot of the stream mixer, with
// what the channel was last told (name, volume and fade, seek, silence skip, group, actor,
// gain control) so that it can be saved and restored.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "sound/ogg_data.h"
#include "sound/ogg_player.h"
#include "sound/sound_context.h"
#include "sound/sound_records.h"

namespace nax {

class TSSound {
 public:
  TSSound(SoundContext& context, TOggPlayer& player, int channel, size_t bufferBytes);
  ~TSSound();
  TSSound(const TSSound&) = delete;
  TSSound& operator=(const TSSound&) = delete;

  bool Load(std::string_view name, int32_t actor, bool force, int group);
  void Play(bool looped);
  void Stop();
  void Pause();
  void SetVolume(int volume, int32_t fadeMs);
  void Seek(int32_t ms);
  void SkipSilence(int32_t threshold);
  void SetGroup(int group);
  void GainControl(const std::array<int32_t, 4>& parameters);
  // Gain control with p1 and the defaults 255, 50, 7.
  void DefaultGainControl(int32_t p1);
  // 4 or 8 control values, 255 = unchanged.
  void BandGains(std::span<const int32_t> values, int32_t fadeMs);
  void Clear();
  // Exchanges records and decoders, and the decoders' places in the mixer.
  void SwapWith(TSSound& other);
  // Pushes the group's volume from the table to the decoder.
  void RefreshGroupGain();

  int State() const { return decoder_->State(); }
  int AudibleState() const { return decoder_->AudibleState(); }
  int Volume() const;
  int32_t PositionMs() const;
  double LengthSeconds() const { return decoder_->Length(); }
  double PositionSeconds() const { return decoder_->Position(); }
  double HeardPositionSeconds() const { return decoder_->HeardPosition(); }
  double Level(int which) const { return decoder_->Level(which); }
  int Group() const { return record_.group; }
  int32_t Actor() const { return record_.actor; }
  size_t MemoryInUse() const { return decoder_->MemoryInUse(); }

  StreamRecord SavedRecord() const;
  void Restore(const StreamRecord& record);

  void BeginRecording();
  void ApplyRecorded();

 private:
  struct Pending {
    std::string name;
    int state = kSoundEmpty;
    int group = 0;
    int32_t actor = 0;
    int volume = 255;
  };

  SoundContext& context_;
  TOggPlayer& player_;
  int channel_;
  std::unique_ptr<TOggData> decoder_;
  StreamRecord record_;
  Pending pending_;
};

}  // namespace nax
