/*
 * Writes and reads the effect and stream channel records through one Serializer, field by field in
 * a fixed order, so the same function serves saving and loading. On reading, volumes and groups
 * are clamped to 0 .. 255, non-finite floats get a fallback, and each record ends in a run of zero
 * bytes.
 */
#include "sound/sound_records.h"

#include <algorithm>
#include <cmath>

#include "text/sjis.h"

namespace nax {
namespace {

constexpr size_t kEffectTailBytes = 128;
constexpr size_t kStreamTailBytes = 116;

void SyncLevel(Serializer& s, int32_t& value) {
  s.I32(value);
  // A stored level such as 300 reads back as 255, and -4 reads back as 0.
  if (s.IsReading()) value = std::clamp(value, 0, 255);
}

void SyncFinite(Serializer& s, float& value, float fallback) {
  s.F32(value);
  if (s.IsReading() && !std::isfinite(value)) value = fallback;
}

}  // namespace

std::string StoredSoundName(std::string_view name) {
  // Cuts to kSoundNameField - 1 bytes, one short of the field that ShortString writes the name
  // into.
  return std::string(text::CutToBytes(name, kSoundNameField - 1));
}

void SyncEffectRecord(Serializer& s, EffectRecord& record) {
  s.ShortString(record.name, kSoundNameField);
  SyncLevel(s, record.volume);
  s.U8(record.state);
  SyncLevel(s, record.group);
  s.I32(record.extra);
  s.U8(record.memory);
  s.I32(record.reserved);
  s.Zeros(kEffectTailBytes);
}

void SyncStreamRecord(Serializer& s, StreamRecord& record) {
  s.ShortString(record.name, kSoundNameField);
  SyncLevel(s, record.volume);
  s.I32(record.fadeMs);
  s.I32(record.skipThreshold);
  s.I32(record.startMs);
  s.U8(record.state);
  for (float& band : record.bands) SyncFinite(s, band, 1.0f);
  SyncLevel(s, record.group);
  s.I32(record.actor);
  // The gain control values are stored in the order 0, position, 2, 1, 3, not in array order;
  // changing this order changes the stored layout.
  s.I32(record.gainControl[0]);
  SyncFinite(s, record.position, 0.0f);
  s.I32(record.gainControl[2]);
  s.I32(record.gainControl[1]);
  s.I32(record.gainControl[3]);
  s.Zeros(kStreamTailBytes);
}

}  // namespace nax
