// Arbitrary bytes as the sound block of a save: 15 effect records and 16 stream records
// read and restored onto the channels of a headless device (names that resolve nowhere,
// clamped levels, non-finite gains and positions).

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_lookup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/audio.h"
#include "sound/sound_channels.h"

namespace {

struct Session {
  Session() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nax-fuzz-XXXXXX").native();
    folder = mkdtemp(pattern.data());
    files = nax::platform::FileSystem::Open(folder, folder, nullptr);
    data = std::make_unique<nax::DataLookup>(*files, (folder / "mounts").native());
    sound = std::make_unique<nax::TSound>(
        audio, *data, [] { return 1000u; }, 16384);
  }
  ~Session() {
    sound.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  nax::platform::VirtualClock clock;
  nax::platform::HeadlessAudio audio{clock, nullptr};
  std::unique_ptr<nax::platform::FileSystem> files;
  std::unique_ptr<nax::DataLookup> data;
  std::unique_ptr<nax::TSound> sound;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  nax::MemoryStream block(std::vector<uint8_t>(data, data + size));
  if (session.sound->Load(block)) {
    session.clock.Advance(30);
    nax::MemoryStream again;
    session.sound->Save(again);
  }
  return 0;
}
