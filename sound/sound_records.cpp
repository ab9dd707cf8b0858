#include "sound/sound_records.h"

#include <algorithm>
#include <cmath>

#include "text/sjis.h"

namespace nax {
namespace {

constexpr size_t kEffectTailBytes = 128;
constexpr size_t kStreamTailBytes = 116;

void SyncLevel(Serializer& s, int32_t& value) {
  s.SyncI32(value);
  if (s.IsReading()) value = std::clamp(value, 0, 255);
}

void SyncFinite(Serializer& s, float& value, float fallback) {
  s.SyncF32(value);
  if (s.IsReading() && !std::isfinite(value)) value = fallback;
}

}  // namespace

std::string StoredSoundName(std::string_view name) {
  return std::string(text::CutToBytes(name, kSoundNameField - 1));
}

void SyncEffectRecord(Serializer& s, EffectRecord& record) {
  s.SyncShortString(record.name, kSoundNameField);
  SyncLevel(s, record.volume);
  s.SyncU8(record.state);
  SyncLevel(s, record.group);
  s.SyncI32(record.extra);
  s.SyncU8(record.memory);
  s.SyncI32(record.reserved);
  s.SyncZeros(kEffectTailBytes);
}

void SyncStreamRecord(Serializer& s, StreamRecord& record) {
  s.SyncShortString(record.name, kSoundNameField);
  SyncLevel(s, record.volume);
  s.SyncI32(record.fadeMs);
  s.SyncI32(record.skipThreshold);
  s.SyncI32(record.startMs);
  s.SyncU8(record.state);
  for (float& band : record.bands) SyncFinite(s, band, 1.0f);
  SyncLevel(s, record.group);
  s.SyncI32(record.actor);
  s.SyncI32(record.gainControl[0]);
  SyncFinite(s, record.position, 0.0f);
  s.SyncI32(record.gainControl[2]);
  s.SyncI32(record.gainControl[1]);
  s.SyncI32(record.gainControl[3]);
  s.SyncZeros(kStreamTailBytes);
}

}  // namespace nax
