// TDSound, one effect channel: a whole sound decoded in advance into its own buffer on one
// device channel, played once or looped at the channel's volume in its volume group.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "data/memory_stream.h"
#include "sound/sound_context.h"
#include "sound/sound_records.h"

namespace nax {

class TDSound {
 public:
  TDSound(SoundContext& context, int channel) : context_(context), channel_(channel) {}

  bool Load(std::string_view name, int32_t extra, bool force, int group);
  // Decoded 44100 Hz stereo samples, interleaved (an animation's sound); a last half frame
  // is left out.
  bool LoadFromMemory(std::span<const int16_t> samples, bool force, int group,
                      std::string_view name);
  void Play(bool looped, int32_t startMs);
  void Stop();
  void SetVolume(int volume);
  int Volume() const { return record_.volume; }
  int State() const;
  void Clear();
  // Exchanges everything but the channel numbers, the device channels' sounds included.
  void SwapWith(TDSound& other);
  size_t MemoryInUse() const;

  // The record as saved; a memory sound is saved as an empty channel (it cannot be
  // loaded back by name) and plays on.
  EffectRecord SavedRecord() const;
  void Restore(const EffectRecord& record);
  // The cached group volume, applied at the next start.
  void RefreshGroupVolume() { groupVolume_ = context_.GroupVolume(record_.group); }

  void BeginRecording();
  void ApplyRecorded();

 private:
  bool Install(std::shared_ptr<TVelSDWaveData> wave);

  SoundContext& context_;
  int channel_;
  EffectRecord record_;
  std::shared_ptr<const TVelSDWaveData> wave_;
  std::optional<uint32_t> lastStart_;
  int groupVolume_ = 255;
  EffectRecord pending_;
};

}  // namespace nax
