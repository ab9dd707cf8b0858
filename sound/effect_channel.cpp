/*
 * Runs one effect channel of the device. Load and LoadFromMemory decode or copy a sound, and
 * Install hands it to the device channel. Play, Stop and SetVolume act on the live record, and
 * State reads the device back. While context_.recording is set, Load, Play, Stop and SetVolume
 * change only pending_. BeginRecording seeds pending_ from the live record, and ApplyRecorded
 * replays it. SavedRecord and Restore carry record_ through save data.
 */
#include "sound/effect_channel.h"

#include <cmath>
#include <utility>

#include "sound/attenuation.h"
#include "sound/whole_file_decode.h"

namespace nax {
namespace {

// A channel started again within this many milliseconds keeps playing as it is.
constexpr uint32_t kRestartGuardMs = 25;
// A sound saved while playing once restarts after a load only when its buffer is longer
// than five seconds.
constexpr size_t kRestartAfterLoadBytes = 882000;

// Offsets in whole frames: round(ms / 1000 x 176400) bytes, rounded down to a frame.
size_t StartFrame(int32_t startMs) {
  if (startMs <= 0) return 0;
  const double bytes = std::nearbyint(startMs / 1000.0 * TOggData::kBytesPerSecond);
  return size_t(bytes) / TOggData::kBytesPerFrame;
}

}  // namespace

bool TDSound::Load(std::string_view name, int32_t extra, bool force, int group) {
  group = SoundContext::ClampLevel(group);
  // Nothing is resolved or loaded while recording, so even a name that does not exist reports true
  // here.
  if (context_.recording) {
    pending_.name = std::string(name);
    pending_.state = kSoundStopped;
    pending_.group = group;
    pending_.extra = extra;
    return true;
  }
  const std::string resolved = context_.data.ResolveGameData(name);
  if (resolved.empty()) return false;
  // Group and extra are set before the same-name shortcut so a repeated load still updates them.
  // They are set again after Clear, because Clear resets record_.
  record_.group = group;
  record_.extra = extra;
  // Virtual names ("$$$…") stand for content that changes, so they always load again.
  if (!force && record_.name == StoredSoundName(resolved) && !resolved.starts_with("$$$"))
    return true;
  Clear();
  record_.group = group;
  record_.extra = extra;
  // With forceDirectSound the channel is left cleared and the load still reports success.
  if (context_.forceDirectSound) return true;
  std::unique_ptr<MemoryStream> file = context_.data.LoadGameData(resolved);
  if (!file) return false;
  std::optional<TVelSDWaveData> sound = DecodeWholeSound(*file);
  // A failed decode or a zero-frame sound reports false and leaves the channel cleared.
  if (!sound || !Install(std::make_shared<TVelSDWaveData>(std::move(*sound)))) return false;
  record_.name = StoredSoundName(resolved);
  return true;
}

bool TDSound::LoadFromMemory(std::span<const int16_t> samples, bool force, int group,
                             std::string_view name) {
  // Sounds of animations are not held back by a fast-forward: nothing plays then anyway.
  if (context_.recording) return true;
  group = SoundContext::ClampLevel(group);
  // Only a previous memory sound of the same name counts as already loaded; its group still
  // updates.
  if (!force && record_.memory && record_.name == StoredSoundName(name)) {
    record_.group = group;
    return true;
  }
  Clear();
  record_.group = group;
  // An odd trailing sample is dropped: 5 samples give 2 frames and 4 copied samples.
  const size_t frames = samples.size() / 2;
  auto wave = std::make_shared<TVelSDWaveData>();
  wave->samples.assign(samples.begin(), samples.begin() + std::ptrdiff_t(frames * 2));
  wave->soundFrames = frames;
  if (!Install(std::move(wave))) return false;
  record_.name = StoredSoundName(name);
  record_.memory = 1;
  return true;
}

// A sound without one whole frame is refused: there is nothing to play or loop over.
bool TDSound::Install(std::shared_ptr<TVelSDWaveData> wave) {
  if (wave->soundFrames == 0) return false;
  wave_ = wave;
  context_.device.SetWave(channel_, std::move(wave));
  // A freshly installed sound is not held back by the restart guard.
  lastStart_.reset();
  return true;
}

void TDSound::Play(bool looped, int32_t startMs) {
  if (context_.recording) {
    pending_.state = looped ? kSoundLooped : kSoundPlayingOnce;
    return;
  }
  if (!wave_) return;
  const uint32_t now = context_.clock();
  // Example: a start at 1000 ms followed by a Play at 1020 ms gives 20 < 25, so the second call is
  // ignored.
  if (lastStart_ && now - *lastStart_ < kRestartGuardMs) return;
  RefreshGroupVolume();
  context_.device.Stop(channel_);
  // Uses the group volume refreshed just above. Volume 255 in group 255 gives attenuation 0 and
  // gain 32768.
  const int gain = AttenuationGain(EffectAttenuation(record_.volume, groupVolume_));
  context_.device.Play(channel_, looped, StartFrame(startMs), gain);
  lastStart_ = now;
}

void TDSound::Stop() {
  if (context_.recording) {
    pending_.state = kSoundStopped;
    return;
  }
  context_.device.Stop(channel_);
}

void TDSound::SetVolume(int volume) {
  volume = SoundContext::ClampLevel(volume);
  if (context_.recording) {
    pending_.volume = volume;
    return;
  }
  record_.volume = volume;
}

int TDSound::State() const {
  // While recording, the live channel reports empty whatever it plays.
  if (context_.recording || !wave_) return kSoundEmpty;
  if (!context_.device.IsPlaying(channel_)) return kSoundStopped;
  return context_.device.IsLooped(channel_) ? kSoundLooped : kSoundPlayingOnce;
}

void TDSound::Clear() {
  context_.device.SetWave(channel_, nullptr);
  wave_.reset();
  record_ = EffectRecord();
  pending_ = EffectRecord();
  lastStart_.reset();
}

// Exchanges all per-sound state and has the device swap the two channels. channel_ and context_
// stay with each object.
void TDSound::SwapWith(TDSound& other) {
  std::swap(record_, other.record_);
  std::swap(wave_, other.wave_);
  std::swap(lastStart_, other.lastStart_);
  std::swap(groupVolume_, other.groupVolume_);
  std::swap(pending_, other.pending_);
  context_.device.SwapChannels(channel_, other.channel_);
}

size_t TDSound::MemoryInUse() const { return wave_ ? wave_->BufferBytes() : 0; }

EffectRecord TDSound::SavedRecord() const {
  // A memory sound is saved as a default record; its samples came from memory, not from a file
  // Restore could load.
  if (record_.memory) return EffectRecord();
  EffectRecord saved = record_;
  saved.state = uint8_t(State());
  return saved;
}

void TDSound::Restore(const EffectRecord& record) {
  Clear();
  if (record.memory) return;
  // If this load fails, wave_ stays empty, so the Play calls below return at once.
  if (!record.name.empty()) Load(record.name, 0, true, record.group);
  record_.volume = SoundContext::ClampLevel(record.volume);
  record_.reserved = record.reserved;
  // Looped sounds always resume. A sound playing once resumes only when its buffer exceeds 882000
  // bytes.
  if (record.state == kSoundLooped) {
    Play(true, 0);
  } else if (record.state == kSoundPlayingOnce && wave_ &&
             wave_->BufferBytes() > kRestartAfterLoadBytes) {
    Play(false, 0);
  }
}

void TDSound::BeginRecording() {
  pending_ = record_;
  pending_.state = uint8_t(State());
}

void TDSound::ApplyRecorded() {
  // Copied first because Load calls Clear, which resets pending_.
  const EffectRecord pending = pending_;
  Load(pending.name, pending.extra, true, pending.group);
  // A channel in a nonzero group is only reloaded; its recorded play state is not applied.
  if (pending.group != 0) return;
  if (pending.state == kSoundStopped) Stop();
  if (pending.state == kSoundPlayingOnce || pending.state == kSoundLooped) {
    Play(pending.state == kSoundLooped, 0);
  }
}

}  // namespace nax
