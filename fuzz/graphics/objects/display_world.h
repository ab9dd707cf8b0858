// What the display-object fuzz targets create their objects with: empty caches, a data
// lookup over the temporary folder (a target installs its own loader), the solid font
// and the recording host of the message window tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/data_lookup.h"
#include "data/shared_random.h"
#include "graphics/objects/image_lib.h"
#include "platform/files.h"
#include "tests/graphics/objects/message_fixture.h"

namespace nax::fuzz {

struct DisplayWorld : test::MessageWorld {
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  RuntimeRandom runtimeRandom{7};
  int32_t messageAlpha = 255;
  std::unique_ptr<platform::FileSystem> files = platform::FileSystem::Open(
      std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path(), nullptr);
  DataLookup data{*files};

  ImageServices Services() {
    return {{images, sounds, random, nullptr, messageAlpha}, data, runtimeRandom};
  }
};

}  // namespace nax::fuzz
