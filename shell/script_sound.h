// The interpreters' view of the sound channels: stream states and positions, whether a
// voice is heard, and holding the audible changes of a fast run back until it ends.
#pragma once

#include "script/script_collaborators.h"
#include "sound/sound_channels.h"

namespace nax {

class TSoundScriptSound final : public ScriptSound {
 public:
  explicit TSoundScriptSound(TSound& sound) : sound_(sound) {}

  int StreamState(int32_t channel) const override { return sound_.StreamState(channel); }
  double StreamPositionSeconds(int32_t channel) const override {
    return sound_.StreamPositionSeconds(channel);
  }
  bool VoicePlaying() const override { return sound_.VoicePlaying(); }
  void SuspendUpdates(bool suspended) override {
    if (suspended) {
      sound_.BeginRecording();
    } else {
      sound_.ApplyRecorded();
    }
  }
  void SaveChannels(MemoryStream& stream) const override { sound_.Save(stream); }
  bool LoadChannels(MemoryStream& stream) override { return sound_.Load(stream); }

 private:
  TSound& sound_;
};

}  // namespace nax
