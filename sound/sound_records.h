// The saved form of the sound channels: one record per effect channel (274 bytes) and per
// stream channel (1313 bytes), each walked by one sync function in both directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/serializer.h"

namespace nax {

inline constexpr size_t kEffectRecordBytes = 274;
inline constexpr size_t kStreamRecordBytes = 1313;
inline constexpr size_t kSoundNameField = 128;
inline constexpr int kSoundBands = 256;

// Play states of both banks.
enum SoundState : int {
  kSoundEmpty = 0,
  kSoundStopped = 1,
  kSoundPlayingOnce = 2,
  kSoundLooped = 3
};

struct EffectRecord {
  std::string name;
  int32_t volume = 255;
  uint8_t state = kSoundEmpty;
  int32_t group = 0;
  int32_t extra = 0;
  uint8_t memory = 0;  // loaded from memory rather than a data file
  int32_t reserved = 0;
};

struct StreamRecord {
  std::string name;
  int32_t volume = 255;
  int32_t fadeMs = 0;
  int32_t skipThreshold = 0;
  int32_t startMs = 0;
  uint8_t state = kSoundEmpty;
  std::array<float, kSoundBands> bands = MakeFlatBands();
  int32_t group = 0;
  int32_t actor = 0;
  std::array<int32_t, 4> gainControl{};  // p1 .. p4
  float position = 0.0f;                 // seconds

  static constexpr std::array<float, kSoundBands> MakeFlatBands() {
    std::array<float, kSoundBands> bands{};
    bands.fill(1.0f);
    return bands;
  }
};

// The stored form of a sound's name: what fits its field, cut without splitting a character.
std::string StoredSoundName(std::string_view name);

// Reading clamps volumes and groups to 0 .. 255, and turns non-finite band gains into 1
// and a non-finite position into 0.
void SyncEffectRecord(Serializer& s, EffectRecord& record);
void SyncStreamRecord(Serializer& s, StreamRecord& record);

}  // namespace nax
