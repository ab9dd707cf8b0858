// A game folder for script tests: scripts are written in UTF-8 into its data0 folder and
// stored as CP932, found through the real file system and data lookup; errors are read
// back in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_lookup.h"
#include "engine/error_log.h"
#include "platform/files.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax::testing {

using Lines = std::vector<std::string>;

class ScriptGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(game() / "GameData/data0");
    files_ = platform::FileSystem::Open(game(), temp_.path() / "write", nullptr);
    ASSERT_TRUE(files_);
    lookup_ = std::make_unique<DataLookup>(*files_, (temp_.path() / "mounts").native());
    ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  }

  std::filesystem::path game() const { return temp_.path() / "game"; }
  void Script(const std::string& name, std::string_view utf8) {
    platform::testing::WriteFixture(game() / "GameData/data0" / name, text::Utf8ToCp932(utf8));
  }
  // The errors since the last call, in UTF-8; the error flag is cleared with them.
  Lines Errors() {
    Lines errors;
    for (const std::string& line : log_.Lines()) errors.push_back(text::Cp932ToUtf8(line));
    log_.ClearErrors();
    log_.ClearScriptErrorFlag();
    return errors;
  }

  platform::testing::TempFolder temp_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<DataLookup> lookup_;
  ErrorLog log_{nullptr};
};

}  // namespace nax::testing
