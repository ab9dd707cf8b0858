// TSound: the engine's two banks of sound channels (15 effect channels, 16 stream channels
// mixed into one stream ring) on the platform's audio device, with the volume group table,
// saving and loading, fast-forward and the voices of message windows and the backlog.
// With no audio device every operation does nothing and every read is neutral; so is any
// channel number outside its bank.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "platform/audio.h"
#include "sound/effect_channel.h"
#include "sound/ogg_player.h"
#include "sound/sound_context.h"
#include "sound/sound_device.h"
#include "sound/stream_channel.h"

namespace nax {

// How a voice starts (message windows and the backlog's replay).
struct VoiceRequest {
  int32_t actor = 0;
  int volume = 255;
  int32_t startMs = 0;
  int32_t skipThreshold = 0;
  int32_t gainControl = 0;  // p1 of the default gain control; 0 = none
};

class TSound {
 public:
  static constexpr int kEffectChannels = 15;
  static constexpr int kStreamChannels = 16;
  static constexpr int kVoiceGroup = 1;

  // The stream ring's size for the player setting "StreamLength": at least 16384 bytes,
  // at most 1 MiB, whole pairs of frames.
  static size_t StreamBytes(int32_t streamLength);

  TSound(platform::AudioDevice& audio, const DataLookup& data, TOggData::TickClock clock,
         int32_t streamLength);
  // The refill and the device stop before the decoders go.
  ~TSound();
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  bool IsPresent() const { return device_.IsPresent(); }
  // Off: every effect channel stops and the stream goes silent; on: the stream resumes.
  void Enable(bool on);
  void ClearAll();
  void SetForceDirectSound(bool on) { context_.forceDirectSound = on; }

  void SetGroupVolume(int group, int value);
  int GroupVolume(int group) const { return context_.GroupVolume(group); }
  // Pushes the table to the stream channels at once and to the effects' next start.
  void RefreshGroupVolumes();
  // Groups 0, 1 and 2 from the player's settings; the table is rewritten and refreshed
  // only when one of them changed.
  void SetPlayerGroupVolumes(const std::array<int, 3>& volumes);

  // 15 effect records, then 16 stream records. Load is false, and nothing changes, when
  // the stream ends before the last record.
  void Save(MemoryStream& out) const;
  bool Load(MemoryStream& in);

  // Fast-forward: hold audible changes back, then apply what matters.
  void BeginRecording();
  void ApplyRecorded();
  bool IsRecording() const { return context_.recording; }

  size_t MemoryInUse() const;

  // Effect channels.
  bool LoadEffect(int channel, std::string_view name, int32_t extra, bool force, int group);
  bool LoadEffectFromMemory(int channel, std::span<const int16_t> samples, bool force, int group,
                            std::string_view name);
  void PlayEffect(int channel, bool looped, int32_t startMs);
  void StopEffect(int channel);
  void SetEffectVolume(int channel, int volume);
  int EffectVolume(int channel) const;
  int EffectState(int channel) const;
  // What the channel was last told (name, volume, group ...), as it would be saved.
  EffectRecord EffectSettings(int channel) const;
  void ClearEffect(int channel);
  void SwapEffects(int a, int b);

  // Stream channels.
  bool LoadStream(int channel, std::string_view name, int32_t actor, bool force, int group);
  void PlayStream(int channel, bool looped);
  void StopStream(int channel);
  void PauseStream(int channel);
  void SetStreamVolume(int channel, int volume, int32_t fadeMs);
  void SeekStream(int channel, int32_t ms);
  void SkipStreamSilence(int channel, int32_t threshold);
  void SetStreamGroup(int channel, int group);
  void SetStreamGainControl(int channel, const std::array<int32_t, 4>& parameters);
  void SetStreamDefaultGainControl(int channel, int32_t p1);
  void SetStreamBandGains(int channel, std::span<const int32_t> values, int32_t fadeMs);
  int StreamState(int channel) const;
  int StreamVolume(int channel) const;
  int32_t StreamPositionMs(int channel) const;
  double StreamPositionSeconds(int channel) const;
  // The position being heard now, behind the decoder by what the ring still holds.
  double StreamHeardSeconds(int channel) const;
  StreamRecord StreamSettings(int channel) const;
  double StreamLengthSeconds(int channel) const;
  double StreamLevel(int channel, int which) const;
  void ClearStream(int channel);
  void SwapStreams(int a, int b);

  // Voices.
  bool PlayVoice(int channel, std::string_view name, const VoiceRequest& voice);
  // A new message: every voice of `actor` playing once fades out over 500 ms.
  void FadeVoices(int32_t actor);
  // A stream of the voice group is being heard.
  bool VoicePlaying() const;

 private:
  TDSound* Effect(int channel) const;
  TSSound* Stream(int channel) const;

  const size_t streamBytes_;
  TVelSD7 device_;
  SoundContext context_;
  TOggPlayer player_;
  std::vector<std::unique_ptr<TDSound>> effects_;
  std::vector<std::unique_ptr<TSSound>> streams_;
};

}  // namespace nax
