/*
 * Reads or writes each saved record through one Serializer, so save and load share one code path.
 * The order of the calls in each Sync is the stored layout.
 */
#include "script/saved_records.h"

#include "data/serializer.h"

namespace nax {
namespace {

// The smallest stored binding: its code and four empty texts.
constexpr size_t kSmallestBinding = 4 + 4 * 2;

}  // namespace

void BacklogRecord::Sync(Serializer& s) {
  s.I32(count);
  s.I32(next);
  // Checked before the slots are read: count may equal 256, but next must be below 256.
  s.Check(count >= 0 && size_t(count) <= kCapacity && next >= 0 && size_t(next) < kCapacity);
  // All 256 slots are synced whatever count says.
  for (BacklogEntry& entry : entries) {
    s.String16(entry.name);
    s.String16(entry.text);
    s.String16(entry.voice);
    s.I32(entry.skipThreshold);
    s.I32(entry.start);
    s.I32(entry.volume);
    s.I32(entry.gain);
  }
}

void SystemKeyRecord::Sync(Serializer& s) {
  s.Bool(locked);
  // Each binding takes at least 12 bytes: a 4-byte code and four empty texts of 2 bytes each.
  s.Count(bindings, kSmallestBinding);
  for (TSystemKeyData& binding : bindings) {
    s.I32(binding.code);
    s.String16(binding.action);
    s.String16(binding.label);
    s.String16(binding.value);
    s.String16(binding.extra);
  }
}

void MovieRecord::Sync(Serializer& s) {
  s.I32(x);
  s.I32(y);
  s.I32(width);
  s.I32(height);
  // Four 4-byte integers, a 128-byte name field and three more integers make the 156 bytes of
  // kSize.
  s.ShortString(name, kNameField);
  s.I32(state);
  s.I32(volume);
  s.I32(positionMs);
}

}  // namespace nax
