/*
 * Owns the sound system: the device, the shared channel context, the stream mixer and fifteen
 * effect plus sixteen stream channel objects, and routes numbered channel calls to them. Members
 * are built in order. The device is opened last with the mixer's MixHalf as its half source, so
 * refills start only once every stream channel exists. With no device, Effect and Stream return
 * null, so the forwarders do nothing and reads give neutral values. Saving writes effect records
 * then stream records. Loading reads all of them before changing anything. Recording puts every
 * channel into fast-forward and applying replays it.
 */
#include "sound/sound_channels.h"

#include <algorithm>

#include "data/serializer.h"
#include "sound/sound_records.h"

namespace nax {
namespace {

constexpr int32_t kMinStreamBytes = 16384;
constexpr int32_t kMaxStreamBytes = 1 << 20;
constexpr int32_t kVoiceFadeMs = 500;

}  // namespace

size_t TSound::StreamBytes(int32_t streamLength) {
  // Example: 0 becomes 16384, 20001 becomes 20000, 5000000 becomes 1048576. A multiple of 8 gives
  // each half whole 4-byte frames.
  return size_t(std::clamp(streamLength, kMinStreamBytes, kMaxStreamBytes)) / 8 * 8;
}

TSound::TSound(platform::AudioDevice& audio, const DataLookup& data, TOggData::TickClock clock,
               int32_t streamLength)
    : streamBytes_(StreamBytes(streamLength)),
      device_(audio, streamBytes_),
      context_{device_, data, std::move(clock)},
      player_(streamBytes_, [this] { return device_.StreamCursor(); }) {
  for (int channel = 0; channel < kEffectChannels; ++channel) {
    effects_.push_back(std::make_unique<TDSound>(context_, channel));
  }
  for (int channel = 0; channel < kStreamChannels; ++channel) {
    streams_.push_back(std::make_unique<TSSound>(context_, player_, channel, streamBytes_));
  }
  // From here the refill may call MixHalf on another thread. Open's result is not kept here;
  // IsPresent reads it from the device.
  device_.Open([this] { return player_.MixHalf(); });
}

// Members are destroyed in reverse order, streams first. Shutting the device down here stops the
// refill before any decoder can be freed mid-mix.
TSound::~TSound() { device_.Shutdown(); }

TDSound* TSound::Effect(int channel) const {
  // Null for an absent device or an out-of-range channel, which every effect forwarder below
  // treats as a no-op.
  if (!IsPresent() || channel < 0 || channel >= kEffectChannels) return nullptr;
  return effects_[size_t(channel)].get();
}

TSSound* TSound::Stream(int channel) const {
  if (!IsPresent() || channel < 0 || channel >= kStreamChannels) return nullptr;
  return streams_[size_t(channel)].get();
}

void TSound::Enable(bool on) {
  if (!IsPresent()) return;
  if (!on) {
    // Only disabling touches the effect channels. Enabling does not restart them.
    for (int channel = 0; channel < kEffectChannels; ++channel) device_.Stop(channel);
  }
  device_.EnableStream(on);
}

void TSound::ClearAll() {
  for (int channel = 0; channel < kEffectChannels; ++channel) ClearEffect(channel);
  for (int channel = 0; channel < kStreamChannels; ++channel) ClearStream(channel);
}

void TSound::SetGroupVolume(int group, int value) {
  // Both index and value clamp to 0..255. Example: group -3 means group 0, and value 300 stores
  // 255.
  context_.groups[size_t(SoundContext::ClampLevel(group))] = SoundContext::ClampLevel(value);
}

void TSound::RefreshGroupVolumes() {
  // The table itself can still be written without a device; only the push to the channels is
  // skipped.
  if (!IsPresent()) return;
  for (auto& stream : streams_) stream->RefreshGroupGain();
  for (auto& effect : effects_) effect->RefreshGroupVolume();
}

void TSound::SetPlayerGroupVolumes(const std::array<int, 3>& volumes) {
  bool changed = false;
  for (int group = 0; group < 3; ++group) {
    // Compared against clamped values, so passing 300 where 255 is stored counts as no change.
    changed |= context_.groups[size_t(group)] != SoundContext::ClampLevel(volumes[size_t(group)]);
  }
  if (!changed) return;
  for (int group = 0; group < 3; ++group) SetGroupVolume(group, volumes[size_t(group)]);
  RefreshGroupVolumes();
}

void TSound::Save(MemoryStream& out) const {
  Serializer s = Serializer::Writing(out);
  for (const auto& effect : effects_) {
    EffectRecord record = effect->SavedRecord();
    // Each record goes through the same sync routine Load uses, so the order here must match
    // Load's.
    SyncEffectRecord(s, record);
  }
  for (const auto& stream : streams_) {
    StreamRecord record = stream->SavedRecord();
    SyncStreamRecord(s, record);
  }
}

bool TSound::Load(MemoryStream& in) {
  Serializer s = Serializer::Reading(in);
  std::vector<EffectRecord> effects(kEffectChannels);
  std::vector<StreamRecord> streams(kStreamChannels);
  // Everything is read into temporaries first, so a short stream fails the Ok check before any
  // channel is touched.
  for (EffectRecord& record : effects) SyncEffectRecord(s, record);
  for (StreamRecord& record : streams) SyncStreamRecord(s, record);
  if (!s.Ok()) return false;
  // With no device the data is still parsed and checked, but nothing is restored.
  if (!IsPresent()) return true;
  // Every channel is emptied before restoring, so channels restore onto a cleared state.
  ClearAll();
  for (int channel = 0; channel < kEffectChannels; ++channel) {
    effects_[size_t(channel)]->Restore(effects[size_t(channel)]);
  }
  for (int channel = 0; channel < kStreamChannels; ++channel) {
    streams_[size_t(channel)]->Restore(streams[size_t(channel)]);
  }
  return true;
}

void TSound::BeginRecording() {
  // A second begin while recording is ignored. The flag is set only after each channel has begun.
  if (!IsPresent() || context_.recording) return;
  for (auto& effect : effects_) effect->BeginRecording();
  for (auto& stream : streams_) stream->BeginRecording();
  context_.recording = true;
}

void TSound::ApplyRecorded() {
  if (!context_.recording) return;
  // The flag is cleared before the channels apply, so their changes reach the device instead of
  // being held back again.
  context_.recording = false;
  for (auto& effect : effects_) effect->ApplyRecorded();
  for (auto& stream : streams_) stream->ApplyRecorded();
}

size_t TSound::MemoryInUse() const {
  size_t bytes = 0;
  for (const auto& effect : effects_) bytes += effect->MemoryInUse();
  for (const auto& stream : streams_) bytes += stream->MemoryInUse();
  return bytes;
}

bool TSound::LoadEffect(int channel, std::string_view name, int32_t extra, bool force, int group) {
  TDSound* effect = Effect(channel);
  // False when the channel does not exist or the load fails.
  return effect && effect->Load(name, extra, force, group);
}

bool TSound::LoadEffectFromMemory(int channel, std::span<const int16_t> samples, bool force,
                                  int group, std::string_view name) {
  TDSound* effect = Effect(channel);
  return effect && effect->LoadFromMemory(samples, force, group, name);
}

void TSound::PlayEffect(int channel, bool looped, int32_t startMs) {
  if (TDSound* effect = Effect(channel)) effect->Play(looped, startMs);
}

void TSound::StopEffect(int channel) {
  if (TDSound* effect = Effect(channel)) effect->Stop();
}

void TSound::SetEffectVolume(int channel, int volume) {
  if (TDSound* effect = Effect(channel)) effect->SetVolume(volume);
}

int TSound::EffectVolume(int channel) const {
  const TDSound* effect = Effect(channel);
  // The neutral reads are volume 255 and state kSoundEmpty.
  return effect ? effect->Volume() : 255;
}

int TSound::EffectState(int channel) const {
  const TDSound* effect = Effect(channel);
  return effect ? effect->State() : kSoundEmpty;
}

EffectRecord TSound::EffectSettings(int channel) const {
  const TDSound* effect = Effect(channel);
  return effect ? effect->SavedRecord() : EffectRecord();
}

void TSound::ClearEffect(int channel) {
  if (TDSound* effect = Effect(channel)) effect->Clear();
}

void TSound::SwapEffects(int a, int b) {
  TDSound* first = Effect(a);
  TDSound* second = Effect(b);
  // Needs two distinct existing channels; swapping a channel with itself does nothing.
  if (first && second && first != second) first->SwapWith(*second);
}

bool TSound::LoadStream(int channel, std::string_view name, int32_t actor, bool force, int group) {
  TSSound* stream = Stream(channel);
  return stream && stream->Load(name, actor, force, group);
}

void TSound::PlayStream(int channel, bool looped) {
  if (TSSound* stream = Stream(channel)) stream->Play(looped);
}

void TSound::StopStream(int channel) {
  if (TSSound* stream = Stream(channel)) stream->Stop();
}

void TSound::PauseStream(int channel) {
  if (TSSound* stream = Stream(channel)) stream->Pause();
}

void TSound::SetStreamVolume(int channel, int volume, int32_t fadeMs) {
  if (TSSound* stream = Stream(channel)) stream->SetVolume(volume, fadeMs);
}

void TSound::SeekStream(int channel, int32_t ms) {
  if (TSSound* stream = Stream(channel)) stream->Seek(ms);
}

void TSound::SkipStreamSilence(int channel, int32_t threshold) {
  if (TSSound* stream = Stream(channel)) stream->SkipSilence(threshold);
}

void TSound::SetStreamGroup(int channel, int group) {
  if (TSSound* stream = Stream(channel)) stream->SetGroup(group);
}

void TSound::SetStreamGainControl(int channel, const std::array<int32_t, 4>& parameters) {
  if (TSSound* stream = Stream(channel)) stream->GainControl(parameters);
}

void TSound::SetStreamDefaultGainControl(int channel, int32_t p1) {
  if (TSSound* stream = Stream(channel)) stream->DefaultGainControl(p1);
}

void TSound::SetStreamBandGains(int channel, std::span<const int32_t> values, int32_t fadeMs) {
  if (TSSound* stream = Stream(channel)) stream->BandGains(values, fadeMs);
}

int TSound::StreamState(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->State() : kSoundEmpty;
}

int TSound::StreamVolume(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->Volume() : 255;
}

int32_t TSound::StreamPositionMs(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->PositionMs() : 0;
}

double TSound::StreamHeardSeconds(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->HeardPositionSeconds() : 0.0;
}

StreamRecord TSound::StreamSettings(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->SavedRecord() : StreamRecord();
}

double TSound::StreamPositionSeconds(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->PositionSeconds() : 0.0;
}

double TSound::StreamLengthSeconds(int channel) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->LengthSeconds() : 0.0;
}

double TSound::StreamLevel(int channel, int which) const {
  const TSSound* stream = Stream(channel);
  return stream ? stream->Level(which) : 0.0;
}

void TSound::ClearStream(int channel) {
  if (TSSound* stream = Stream(channel)) stream->Clear();
}

void TSound::SwapStreams(int a, int b) {
  TSSound* first = Stream(a);
  TSSound* second = Stream(b);
  if (first && second && first != second) first->SwapWith(*second);
}

bool TSound::PlayVoice(int channel, std::string_view name, const VoiceRequest& voice) {
  TSSound* stream = Stream(channel);
  // Voices always load with force into the voice group. A failed load returns false before volume
  // or position change.
  if (!stream || !stream->Load(name, voice.actor, true, kVoiceGroup)) return false;
  // Set with no fade. The start, skip and gain control steps run only for positive values, then
  // the voice plays once.
  stream->SetVolume(voice.volume, 0);
  if (voice.startMs > 0) stream->Seek(voice.startMs);
  if (voice.skipThreshold > 0) stream->SkipSilence(voice.skipThreshold);
  if (voice.gainControl > 0) stream->DefaultGainControl(voice.gainControl);
  stream->Play(false);
  return true;
}

void TSound::FadeVoices(int32_t actor) {
  if (!IsPresent()) return;
  for (auto& stream : streams_) {
    // Looped voices and other actors' voices are left alone.
    if (stream->Group() == kVoiceGroup && stream->Actor() == actor &&
        stream->State() == kSoundPlayingOnce) {
      stream->SetVolume(0, kVoiceFadeMs);
    }
  }
}

bool TSound::VoicePlaying() const {
  if (!IsPresent()) return false;
  return std::any_of(streams_.begin(), streams_.end(), [](const auto& stream) {
    // Uses the audible state, not the commanded one, and counts looped voices as well as voices
    // playing once.
    const int state = stream->AudibleState();
    return stream->Group() == kVoiceGroup && (state == kSoundPlayingOnce || state == kSoundLooped);
  });
}

}  // namespace nax
