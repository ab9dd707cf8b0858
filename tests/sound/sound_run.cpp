/*
 * Sets up a headless TSound whose output goes to a WAV file in a temporary folder, driven by a
 * clock the test controls. It finds its data under game/GameData/data0, where Put writes generated
 * Ogg fixtures. Finishing tears down the sound and then the audio before reading the file back.
 * RecordedSamples strips the 44-byte header to leave the interleaved samples.
 */
#include "tests/sound/sound_run.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/wav_writer.h"
#include "sound/whole_file_decode.h"

namespace nax::test {
namespace {

constexpr size_t kWavHeaderBytes = 44;

}  // namespace

SoundRun::SoundRun(int32_t streamLength) {
  std::string error;
  audio_ = std::make_unique<platform::HeadlessAudio>(
      clock_, platform::WavWriter::Create(temp_.path() / "out.wav", &error));
  std::filesystem::create_directories(temp_.path() / "game" / "GameData" / "data0");
  files_ = platform::FileSystem::Open(temp_.path() / "game", temp_.path() / "write", nullptr);
  data_ = std::make_unique<DataLookup>(*files_, (temp_.path() / "mounts").native());
  EXPECT_TRUE(data_->FindDataRoots("GameData\\", ""));
  sound_ = std::make_unique<TSound>(
      *audio_, *data_, [this] { return uint32_t(clock_.NowMs()); }, streamLength);
}

SoundRun::~SoundRun() { Close(); }

void SoundRun::Put(const std::string& name, const OggRecipe& recipe) {
  const std::vector<uint8_t>& bytes = MakeOgg(recipe);
  platform::testing::WriteFixture(temp_.path() / "game" / "GameData" / "data0" / name,
                                  std::string(bytes.begin(), bytes.end()));
}

void SoundRun::Close() {
  // The sound was built on *audio_, so it goes first.
  sound_.reset();
  audio_.reset();
}

std::string SoundRun::FinishBytes() {
  Close();
  return platform::testing::ReadFixture(temp_.path() / "out.wav");
}

std::vector<int16_t> SoundRun::Finish() { return RecordedSamples(FinishBytes()); }

std::vector<int16_t> RecordedSamples(const std::string& bytes) {
  // A file no longer than the header gives no samples, and an odd trailing byte is dropped.
  std::vector<int16_t> samples(bytes.size() > kWavHeaderBytes ? (bytes.size() - kWavHeaderBytes) / 2
                                                              : 0);
  std::memcpy(samples.data(), bytes.data() + kWavHeaderBytes, samples.size() * 2);
  return samples;
}

std::vector<int16_t> DecodedEffect(const OggRecipe& recipe) {
  std::optional<std::vector<int16_t>> samples = DecodeWholeFile(*OggStream(recipe));
  EXPECT_TRUE(samples);
  return samples.value_or(std::vector<int16_t>());
}

}  // namespace nax::test
