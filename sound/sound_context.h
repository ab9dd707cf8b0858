// What every sound channel shares: the device, the game data, the clock, the volume group
// table and whether the engine is fast-forwarding.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_lookup.h"
#include "sound/ogg_data.h"
#include "sound/sound_device.h"

namespace nax {

inline constexpr int kVolumeGroups = 256;

struct SoundContext {
  TVelSD7& device;
  const DataLookup& data;
  TOggData::TickClock clock;
  std::array<int, kVolumeGroups> groups = FullGroups();
  // Fast-forward: loads, plays, stops and volume changes only touch the pending states.
  bool recording = false;
  // The player setting "ForceDirectSoundMode": effects load without a sound.
  bool forceDirectSound = false;

  int GroupVolume(int group) const { return groups[size_t(ClampLevel(group))]; }
  static int ClampLevel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

 private:
  static constexpr std::array<int, kVolumeGroups> FullGroups() {
    std::array<int, kVolumeGroups> groups{};
    groups.fill(255);
    return groups;
  }
};

}  // namespace nax
