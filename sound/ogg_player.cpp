/*
 * Mixes the stream decoders held in sixteen slots into alternating halves of one buffer. Each
 * MixHalf flips to the other half, zeroes a 32-bit sum, lets every filled slot's decoder add its
 * next half into that sum, then scales the sum by the master gain into the half and returns it.
 * Slot changes, swaps, gain changes and the whole mix take `mixing_`, so a slot change waits for a
 * mix already running. Slot lookups and the forwarded commands read `slots_` without that lock.
 */
#include "sound/ogg_player.h"

#include <algorithm>

namespace nax {

TOggPlayer::TOggPlayer(size_t bufferBytes, CursorSource cursor)
    : cursor_(std::move(cursor)), buffer_(bufferBytes / 8 * 4, 0), sum_(buffer_.size() / 2) {}

void TOggPlayer::SetSlot(int slot, TOggData* decoder) {
  if (slot < 0 || slot >= kSlots) return;
  std::lock_guard guard(mixing_);
  // A decoder may sit in only one slot, so every slot holding it, this one included, is emptied
  // first. Null is never searched for, which would empty every free slot.
  if (decoder) std::replace(slots_.begin(), slots_.end(), decoder, static_cast<TOggData*>(nullptr));
  slots_[slot] = decoder;
}

void TOggPlayer::SwapSlots(int a, int b) {
  if (a < 0 || a >= kSlots || b < 0 || b >= kSlots) return;
  std::lock_guard guard(mixing_);
  std::swap(slots_[a], slots_[b]);
}

TOggData* TOggPlayer::Slot(int slot) const {
  return slot >= 0 && slot < kSlots ? slots_[slot] : nullptr;
}

void TOggPlayer::SetMasterGain(int gain) {
  std::lock_guard guard(mixing_);
  masterGain_ = std::clamp(gain, 0, 255);
}

int TOggPlayer::LatencyMs() const {
  if (!cursor_) return 0;
  const StreamCursor cursor = cursor_();
  if (cursor.size < 2) return 0;
  // Bytes into the half over 176.4 bytes per millisecond, in whole milliseconds.
  return int(uint64_t(cursor.playCursor % (cursor.size / 2)) * 10 / 1764);
}

std::span<const int16_t> TOggPlayer::MixHalf() {
  const int latency = LatencyMs();
  std::lock_guard guard(mixing_);
  // Starts at 1, so the first mix fills half 0.
  lastHalf_ = 1 - lastHalf_;
  std::fill(sum_.begin(), sum_.end(), 0);
  for (TOggData* decoder : slots_) {
    if (decoder) decoder->NextHalf(latency, sum_);
  }
  std::span<int16_t> half =
      std::span<int16_t>(buffer_).subspan(lastHalf_ * sum_.size(), sum_.size());
  for (size_t i = 0; i < sum_.size(); ++i) {
    // 255 is unity. Example: a sum of 40000 at gain 128 gives 20078, and at 255 it clamps to
    // 32767.
    half[i] = int16_t(std::clamp(sum_[i] * masterGain_ / 255, -32767, 32767));
  }
  // The span points into the player's own buffer and stays unchanged until the call after next
  // writes this half again.
  return half;
}

void TOggPlayer::Play(int slot, bool looped) {
  // An empty or out-of-range slot gives null, so the command is dropped.
  if (TOggData* d = Slot(slot)) d->Play(looped);
}

void TOggPlayer::Pause(int slot) {
  if (TOggData* d = Slot(slot)) d->Pause();
}

void TOggPlayer::Stop(int slot) {
  if (TOggData* d = Slot(slot)) d->Stop();
}

void TOggPlayer::Seek(int slot, double seconds) {
  if (TOggData* d = Slot(slot)) d->Seek(seconds);
}

void TOggPlayer::SetVolume(int slot, double fadeSeconds, double target) {
  if (TOggData* d = Slot(slot)) d->SetVolume(fadeSeconds, target);
}

void TOggPlayer::SetGroupGain(int slot, int gain) {
  if (TOggData* d = Slot(slot)) d->SetGroupGain(gain);
}

void TOggPlayer::ShapeBands(int slot, std::span<const float> controls, double fadeSeconds) {
  if (TOggData* d = Slot(slot)) d->ShapeBands(controls, fadeSeconds);
}

int TOggPlayer::State(int slot) const {
  const TOggData* d = Slot(slot);
  return d ? d->State() : 0;
}

double TOggPlayer::Position(int slot) const {
  const TOggData* d = Slot(slot);
  return d ? d->Position() : 0.0;
}

double TOggPlayer::HeardPosition(int slot) const {
  const TOggData* d = Slot(slot);
  return d ? d->HeardPosition() : 0.0;
}

double TOggPlayer::Volume(int slot) const {
  const TOggData* d = Slot(slot);
  return d ? d->Volume() : 1.0;
}

double TOggPlayer::Level(int slot, int which) const {
  const TOggData* d = Slot(slot);
  return d ? d->Level(which) : 0.0;
}

}  // namespace nax
