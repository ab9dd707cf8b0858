// A sound session on the headless device: a game folder of sound fixtures, the virtual
// clock, TSound over them, and what the device played, read back from its --audio-out WAV.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/data_lookup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/audio.h"
#include "sound/sound_channels.h"
#include "tests/platform/temp_folder.h"
#include "tests/sound/ogg_fixtures.h"

namespace nax::test {

class SoundRun {
 public:
  static constexpr int32_t kStreamLength = 16384;
  // Frames in half the stream ring: a stream is heard this long after it starts.
  static constexpr size_t kRingHalfFrames = kStreamLength / 8;

  explicit SoundRun(int32_t streamLength = kStreamLength);
  ~SoundRun();

  // Puts an encoded sound into the game's first data folder.
  void Put(const std::string& name, const OggRecipe& recipe);
  TSound& sound() { return *sound_; }
  DataLookup& data() { return *data_; }
  void Advance(uint64_t ms) { clock_.Advance(ms); }
  uint64_t NowMs() const { return clock_.NowMs(); }
  // Ends the session; every frame the device played, interleaved.
  std::vector<int16_t> Finish();
  // The same as the WAV file's bytes.
  std::string FinishBytes();

 private:
  void Close();

  platform::testing::TempFolder temp_;
  platform::VirtualClock clock_;
  std::unique_ptr<platform::HeadlessAudio> audio_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<DataLookup> data_;
  std::unique_ptr<TSound> sound_;
};

// The interleaved samples of a WAV file the headless device recorded.
std::vector<int16_t> RecordedSamples(const std::string& wavBytes);

// What a sound decodes to on an effect channel.
std::vector<int16_t> DecodedEffect(const OggRecipe& recipe);

}  // namespace nax::test
