// An empty game folder for the script fuzz targets: the scripts come from the fuzz input
// and are served by the data lookup's hooks, so nothing is written to disk per input.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "platform/files.h"
#include "plugins/regexp/regexp.h"
#include "text/sjis.h"

namespace nax::fuzzing {

struct FuzzGame {
  FuzzGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nax-fuzz-XXXXXX").native();
    folder = mkdtemp(pattern.data());
    files = platform::FileSystem::Open(folder, folder / "write", nullptr);
    lookup = std::make_unique<DataLookup>(*files, (folder / "mounts").native());
    lookup->OnDataExists = [this](const std::string& name) {
      return scripts.count(text::ToLower(name)) > 0;
    };
    lookup->OnDataLoad = [this](const std::string& name) -> std::unique_ptr<MemoryStream> {
      auto it = scripts.find(text::ToLower(name));
      if (it == scripts.end()) return nullptr;
      return std::make_unique<MemoryStream>(it->second);
    };
  }
  ~FuzzGame() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  FuzzGame(const FuzzGame&) = delete;
  FuzzGame& operator=(const FuzzGame&) = delete;

  std::filesystem::path folder;
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<DataLookup> lookup;
  std::map<std::string, std::string> scripts;  // lower-cased name -> contents
  TBRegExp regexp;
};

}  // namespace nax::fuzzing
