// What a benchmark's interpreter stands on: a game folder in a temporary directory whose
// first data folder holds one script, its data lookup, an error log, headless boxes and a
// read-text log, and the collaborators made of them.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "data/data_lookup.h"
#include "data/label_log.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "platform/files.h"
#include "platform/headless/dialogs.h"
#include "script/script_collaborators.h"
#include "tests/platform/temp_folder.h"

namespace nax::bench {

class BenchGame {
 public:
  // `script` becomes "main.s"; empty: no script.
  explicit BenchGame(std::string_view script = {}) {
    std::filesystem::create_directories(temp_.path() / "game/GameData/data0");
    if (!script.empty()) {
      platform::testing::WriteFixture(temp_.path() / "game/GameData/data0/main.s",
                                      std::string(script));
    }
    files_ = platform::FileSystem::Open(temp_.path() / "game", temp_.path() / "write", nullptr);
    lookup_ = std::make_unique<DataLookup>(*files_, (temp_.path() / "mounts").native());
    lookup_->FindDataRoots("GameData\\", "");
  }

  // The required collaborators and the read-text log; the rest is the caller's.
  ScriptCollaborators Collaborators() {
    ScriptCollaborators collaborators;
    collaborators.files = files_.get();
    collaborators.dialogs = &systemDialogs_;
    collaborators.readLog = &readLog_;
    return collaborators;
  }
  DataLookup& Lookup() { return *lookup_; }
  ErrorLog& Log() { return log_; }
  // The first script error, empty when there was none.
  std::string FirstError() const {
    return log_.Lines().empty() ? std::string() : log_.Lines().front();
  }

 private:
  platform::testing::TempFolder temp_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<DataLookup> lookup_;
  ErrorLog log_{nullptr};
  std::ostringstream boxes_;
  platform::HeadlessDialogs dialogs_{boxes_};
  MessageTable messages_;
  SystemDialogs systemDialogs_{dialogs_, messages_, "bench"};
  TLabelLog readLog_;
};

}  // namespace nax::bench
