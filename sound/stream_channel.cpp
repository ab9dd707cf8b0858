/*
 * Drives one stream channel's decoder in its mixer slot, and keeps a StreamRecord of what the
 * channel was told; SavedRecord completes that record from the decoder's live state, and Restore
 * replays it. While context_.recording is set, Load, Play, Stop and SetVolume only note their
 * request in pending_. BeginRecording seeds pending_ from the current state, and ApplyRecorded
 * carries it out afterwards. The constructor puts the decoder into the player's slot and the
 * destructor empties that slot. SwapWith exchanges the decoders and their slots together, so each
 * slot keeps pointing at a decoder that a live channel owns.
 */
#include "sound/stream_channel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace nax {
namespace {

// Fades shorter than this are done at once.
constexpr int32_t kInstantFadeMs = 10;
// A restored stream fades in from silence over this time.
constexpr int32_t kRestoreFadeMs = 2000;
constexpr std::array<int32_t, 4> kNoGainControl{};

}  // namespace

TSSound::TSSound(SoundContext& context, TOggPlayer& player, int channel, size_t bufferBytes)
    : context_(context),
      player_(player),
      channel_(channel),
      decoder_(std::make_unique<TOggData>(bufferBytes, context.clock)) {
  player_.SetSlot(channel_, decoder_.get());
}

TSSound::~TSSound() { player_.SetSlot(channel_, nullptr); }

bool TSSound::Load(std::string_view name, int32_t actor, bool force, int group) {
  // The group is clamped before the recording check, so pending_ also gets a value in 0 .. 255.
  group = SoundContext::ClampLevel(group);
  if (context_.recording) {
    pending_ = Pending{std::string(name), kSoundStopped, group, actor, 255};
    return true;
  }
  const std::string resolved = context_.data.ResolveGameData(name);
  // An unresolved name clears the channel but still keeps the cut name, so the saved record shows
  // what was asked for.
  if (resolved.empty()) {
    Clear();
    record_.name = StoredSoundName(name);
    return false;
  }
  // Without force, a channel that already holds the same cut name keeps its stream; the comparison
  // uses the cut form because that is what record_ holds.
  if (!force && record_.name == StoredSoundName(resolved)) return true;
  std::unique_ptr<MemoryStream> file = context_.data.LoadGameData(resolved);
  // A channel whose stream did not open holds no name: loading it again must not be
  // taken for "already loaded".
  if (!file || !decoder_->Open(std::move(file))) {
    Clear();
    return false;
  }
  record_.name = StoredSoundName(resolved);
  record_.group = group;
  record_.actor = actor;
  return true;
}

void TSSound::Play(bool looped) {
  if (context_.recording) {
    pending_.state = looped ? kSoundLooped : kSoundPlayingOnce;
    return;
  }
  RefreshGroupGain();
  decoder_->Play(looped);
}

void TSSound::Stop() {
  if (context_.recording) {
    pending_.state = kSoundStopped;
    return;
  }
  decoder_->Stop();
}

void TSSound::Pause() { decoder_->Pause(); }

void TSSound::SetVolume(int volume, int32_t fadeMs) {
  volume = SoundContext::ClampLevel(volume);
  if (context_.recording) {
    pending_.volume = volume;
    return;
  }
  RefreshGroupGain();
  record_.volume = volume;
  record_.fadeMs = fadeMs;
  // A fade under 10 ms passes 0 seconds to the decoder. The level is scaled from 0 .. 255 to 0 ..
  // 1, so 128 becomes about 0.502.
  decoder_->SetVolume(fadeMs < kInstantFadeMs ? 0.0 : fadeMs / 1000.0, volume / 255.0);
}

void TSSound::Seek(int32_t ms) {
  record_.startMs = ms;
  decoder_->Seek(ms / 1000.0);
}

void TSSound::SkipSilence(int32_t threshold) {
  record_.skipThreshold = threshold;
  if (threshold > 0) decoder_->SkipSilence(threshold);
}

void TSSound::SetGroup(int group) {
  record_.group = pending_.group = SoundContext::ClampLevel(group);
}

void TSSound::GainControl(const std::array<int32_t, 4>& parameters) {
  // Any zero parameter turns gain control off and stores all zeros: {5, 255, 50, 0} becomes {0, 0,
  // 0, 0}.
  const bool on = std::find(parameters.begin(), parameters.end(), 0) == parameters.end();
  record_.gainControl = on ? parameters : kNoGainControl;
  const auto& [p1, p2, p3, p4] = record_.gainControl;
  decoder_->SetGainControl(p1, p2, p3, p4);
}

void TSSound::DefaultGainControl(int32_t p1) { GainControl({p1, 255, 50, 7}); }

void TSSound::BandGains(std::span<const int32_t> values, int32_t fadeMs) {
  // Any count other than 4 or 8 is ignored without a word.
  if (values.size() != 4 && values.size() != 8) return;
  std::vector<float> controls;
  // Each control is scaled so that 255 becomes 1.0, the value that leaves a band unchanged.
  for (int32_t value : values) controls.push_back(float(value / 255.0));
  decoder_->ShapeBands(controls, fadeMs / 1000.0);
}

void TSSound::Clear() {
  decoder_->Close();
  decoder_->SetVolume(0.0, 1.0);
  for (int band = 0; band < kSoundBands; ++band) decoder_->SetBand(band, 0.0, 1.0f);
  decoder_->SetGainControl(0, 0, 0, 0);
  // The record and pending_ are reset only after the decoder is closed and flattened, so the
  // channel reads as empty from this point on.
  record_ = StreamRecord();
  pending_ = Pending();
}

void TSSound::SwapWith(TSSound& other) {
  std::swap(record_, other.record_);
  std::swap(pending_, other.pending_);
  std::swap(decoder_, other.decoder_);
  player_.SwapSlots(channel_, other.channel_);
}

void TSSound::RefreshGroupGain() { decoder_->SetGroupGain(context_.GroupVolume(record_.group)); }

// The decoder's 0 .. 1 volume is rounded back to the 0 .. 255 scale; 0.5 gives 128.
int TSSound::Volume() const { return int(std::lround(decoder_->Volume() * 255.0)); }

int32_t TSSound::PositionMs() const { return int32_t(decoder_->Position() * 1000.0); }

StreamRecord TSSound::SavedRecord() const {
  StreamRecord saved = record_;
  saved.volume = Volume();
  saved.state = uint8_t(State());
  saved.position = float(PositionSeconds());
  saved.bands = decoder_->BandGains();
  return saved;
}

// The recorded actor is kept, so the next message still fades a restored voice.
void TSSound::Restore(const StreamRecord& record) {
  Clear();
  // On the cleared channel these calls put the volume and gain control back into record_, so a
  // record with state kSoundEmpty still keeps them.
  SetVolume(record.volume, 0);
  GainControl(record.gainControl);
  if (record.state != kSoundEmpty) {
    // force makes Load reopen the stream even when the name matches what the channel holds.
    Load(record.name, record.actor, true, record.group);
    decoder_->Seek(record.position);
    // The volume drops to 0 at once and then fades up to the saved level over kRestoreFadeMs. Gain
    // control is set again after the stream has been opened.
    SetVolume(0, 0);
    SetVolume(record.volume, kRestoreFadeMs);
    GainControl(record.gainControl);
    for (int band = 0; band < kSoundBands; ++band)
      decoder_->SetBand(band, 0.0, record.bands[size_t(band)]);
    if (record.state == kSoundPlayingOnce || record.state == kSoundLooped)
      Play(record.state == kSoundLooped);
  }
  // These two values only go back into the record; the decoder is not seeked or told to skip
  // silence here.
  record_.skipThreshold = record.skipThreshold;
  record_.startMs = record.startMs;
}

void TSSound::BeginRecording() {
  pending_ = Pending{record_.name, State(), record_.group, record_.actor, Volume()};
}

void TSSound::ApplyRecorded() {
  // This is a copy, because a failed Load calls Clear, and Clear resets pending_.
  const Pending pending = pending_;
  if (!context_.data.ResolveGameData(pending.name).empty()) {
    Load(pending.name, pending.actor, true, pending.group);
  }
  // A channel in any group other than 0 gets its name and volume back, but not its recorded play
  // or stop request.
  if (pending.group == 0) {
    if (pending.state == kSoundStopped) Stop();
    if (pending.state == kSoundPlayingOnce || pending.state == kSoundLooped)
      Play(pending.state == kSoundLooped);
  }
  SetVolume(pending.volume, 0);
}

}  // namespace nax
