// The player of TAnimationBmp: layer clocks advanced in slices, with the running and entry
// actions of the current keys.
#include <algorithm>
#include <cmath>

#include "data/shared_random.h"
#include "graphics/objects/animation_bmp.h"
#include "graphics/objects/animation_sound.h"
#include "graphics/objects/key_evaluation.h"

namespace nax {
namespace {

// Codes kept in a key's action byte. kLoop, kLipSync and kStopAll act on every step while the key
// is current. The others act once, when the key is entered.
enum Action : uint8_t {
  kLoop = 1,
  kRandomWait = 3,
  kLipSync = 4,
  kChangeMotion = 5,
  kWait = 6,
  kStopAll = 7,
  kPlaySound = 8,
  kRandomShortWait = 9,
  kShortWait = 10,
  kStopSound = 11,
  kSeekAll = 12,
  kAlignAll = 13,
};

// Used when parameter 1 is zero. It is compared with LipSyncLevel on its 0 to 255 scale.
constexpr int kDefaultLipSyncThreshold = 32;

}  // namespace

void TAnimationBmp::AdvanceTime(int64_t ms) {
  // Time goes forward in slices of at most kSliceMs, with actions run after each slice. For
  // example, 2·kSliceMs+5 ms runs steps of kSliceMs, kSliceMs and 5. Zero or negative time runs no
  // step.
  for (int64_t left = ms; left > 0; left -= kSliceMs)
    Step(int32_t(std::min<int64_t>(left, kSliceMs)));
  // Hit rectangles are cleared on every advance, so ones added through AddHitRect last only until
  // the next advance.
  hits_.Clear();
  Walk(nullptr, 0, 0, 0, 255);
}

void TAnimationBmp::AddHitRect(int left, int top, int right, int bottom, int depth) {
  hits_.Add({left, top, right, bottom, depth});
}

void TAnimationBmp::Step(int32_t ms) {
  TABMPMotion10* motion = Motion();
  if (motion == nullptr) return;
  AdvanceClocks(*motion, ms);
  for (size_t j = 0; j < motion->layers.size() && j < kRegisters; ++j) {
    // A false return means the motion changed. The remaining layers are skipped, and
    // lastStepMotion_ keeps the value RunEntryAction set.
    if (!RunActions(*motion, j)) return;
  }
  // Remembered so the next step can tell that the motion changed and fire entry actions again.
  lastStepMotion_ = currentMotion_;
}

void TAnimationBmp::AdvanceClocks(TABMPMotion10& motion, int32_t ms) {
  for (size_t i = 0; i < motion.layers.size() && i < kRegisters; ++i) {
    const auto& keys = motion.layers[i].keys;
    if (keys.empty()) continue;
    int32_t end = keys.back().time;
    // A layer at or past its last key holds at that key's time.
    if (layerTime_[i] >= end) {
      layerTime_[i] = end;
      continue;
    }
    // A pending wait absorbs the time first. With wait 30 and ms 50, rest is -20: the clock
    // advances 20 and the wait ends. With wait 80, the wait drops to 30 and the clock stays.
    int64_t rest = int64_t(layerWait_[i]) - ms;
    if (rest <= 0) {
      layerTime_[i] = ClampTime(layerTime_[i] - rest);
      layerWait_[i] = 0;
    } else {
      layerWait_[i] = int32_t(rest);
    }
    layerTime_[i] = std::min(layerTime_[i], end);
  }
}

bool TAnimationBmp::RunActions(TABMPMotion10& motion, size_t layer) {
  int k = CurrentKey(motion.layers[layer], layerTime_[layer]);
  if (k >= 0) {
    // How far the clock has run past the key's start. Jumps carry it so that sub-step time is not
    // lost.
    int64_t overshoot = int64_t(layerTime_[layer]) - motion.layers[layer].keys[size_t(k)].time;
    RunRunningAction(motion, layer, k, overshoot);
    // Entry actions fire when the key changes, or when the motion changed since the last completed
    // step.
    if ((lastStepMotion_ != currentMotion_ || k != lastKey_[layer]) &&
        !RunEntryAction(layer, k, overshoot)) {
      return false;
    }
  }
  lastKey_[layer] = k;
  return true;
}

void TAnimationBmp::RunRunningAction(TABMPMotion10& motion, size_t layer, int k,
                                     int64_t overshoot) {
  const auto& keys = motion.layers[layer].keys;
  const TABMPKey& key = keys[size_t(k)];
  size_t target = key.parameters[0];
  switch (key.action) {
    case kLoop:
      if (target >= keys.size()) return;
      // Jumping to its own key restarts exactly at that key's time. Otherwise the overshoot is
      // kept. For example, clock 2030 on a key at 2000 looping to key 0 at time 0 gives 30.
      layerTime_[layer] =
          int(target) == k ? keys[target].time : ClampTime(keys[target].time + overshoot);
      return;
    case kLipSync: {
      int threshold = key.parameters[1] == 0 ? kDefaultLipSyncThreshold : key.parameters[1];
      if (target < keys.size() && LipSyncLevel() > threshold) {
        layerTime_[layer] = ClampTime(keys[target].time + overshoot);
      }
      return;
    }
    case kStopAll:
      // Each layer is pinned at its last key, where AdvanceClocks then holds it.
      for (size_t i = 0; i < motion.layers.size() && i < kRegisters; ++i) {
        if (!motion.layers[i].keys.empty()) layerTime_[i] = motion.layers[i].keys.back().time;
      }
      return;
    default:
      return;
  }
}

bool TAnimationBmp::RunEntryAction(size_t layer, int k, int64_t overshoot) {
  const TABMPKey& key = Motion()->layers[layer].keys[size_t(k)];
  int32_t p1 = key.parameters[0];
  switch (key.action) {
    case kRandomWait:
      // Waits are in milliseconds: p1 counts seconds here and hundredths of a second in the short
      // forms. For example, p1 = 3 gives 3000 ms or 30 ms.
      layerWait_[layer] = services_.random.Draw(p1 * 1000);
      break;
    case kWait:
      layerWait_[layer] = p1 * 1000;
      break;
    case kRandomShortWait:
      layerWait_[layer] = services_.random.Draw(p1 * 10);
      break;
    case kShortWait:
      layerWait_[layer] = p1 * 10;
      break;
    case kPlaySound:
      PlaySound(key);
      break;
    case kStopSound:
      if (services_.sound != nullptr) services_.sound->Stop(soundChannel_);
      break;
    case kSeekAll:
      // Every layer jumps to p1 seconds plus this key's overshoot, and all waits end.
      layerTime_.fill(ClampTime(int64_t(p1) * 1000 + overshoot));
      layerWait_.fill(0);
      break;
    case kAlignAll:
      // Every layer takes this layer's clock.
      layerTime_.fill(layerTime_[layer]);
      layerWait_.fill(0);
      break;
    case kChangeMotion: {
      int before = currentMotion_;
      SelectMotion(p1);
      // The new motion's clocks carry the overshoot forward.
      for (int32_t& time : layerTime_) time = ClampTime(time + overshoot);
      lastStepMotion_ = currentMotion_;
      // Staying in the same motion, the key counts as entered: it must not fire again.
      if (currentMotion_ == before) lastKey_[layer] = k;
      // Returns false so Step stops running actions for the rest of this slice.
      return false;
    }
    default:
      break;
  }
  return true;
}

void TAnimationBmp::PlaySound(const TABMPKey& key) {
  size_t index = key.parameters[0];
  if (services_.sound == nullptr || index >= sounds_.size() || sounds_[index]->samples == nullptr) {
    return;
  }
  const TABMPSoundData10& entry = *sounds_[index];
  // A parameter of 0 means full volume. For example, object volume 200 with parameter 128 gives
  // 200·128/255 = 100.
  int volume = key.parameters[1] == 0 ? 255 : key.parameters[1];
  services_.sound->LoadEffect(soundChannel_, *entry.samples, ObjectName() + entry.name);
  services_.sound->SetVolume(soundChannel_, soundVolume_ * volume / 255);
  services_.sound->Play(soundChannel_, key.parameters[2] != 0);
}

int TAnimationBmp::LipSyncLevel() const {
  if (services_.sound == nullptr) return 0;
  double level = services_.sound->StreamLevel(lipSyncChannel_);
  // The level is clamped to 1, then scaled to 0 to 255. For example, 0.25 gives 64.
  return level > 0 ? int(std::nearbyint(std::min(level, 1.0) * 255)) : 0;
}

}  // namespace nax
