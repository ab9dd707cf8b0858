// An interpreter with the data objects installed over the test game, a clipboard in memory
// and the headless dialogs, whose answers the tests queue and whose log they read.
#pragma once

#include <filesystem>
#include <string>

#include "data/file_log_watch.h"
#include "engine/system_data.h"
#include "platform/clipboard.h"
#include "script/data_objects/data_objects.h"
#include "script/data_objects/script_files.h"
#include "script/engine_state_commands.h"
#include "tests/platform/temp_folder.h"
#include "tests/script/interpreter_fixture.h"

namespace nax::testing {

class DataObjectsTest : public InterpreterTest {
 protected:
  // Runs the lines on a fresh interpreter (one step).
  void Run(const std::string& lines) {
    script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
    script_->AddCatalogue(std::make_unique<TestCommands>(trace_));
    InstallEngineStateCommands(script_->Types(),
                               {settings_, settings_, readLog_, fileLog_, fileLogWatch_});
    InstallDataObjects(script_->Types(),
                       {*lookup_, *files_, dialogs_, clipboard_, systemDialogs_, true});
    ASSERT_TRUE(script_->Init());
    Start("@@top\n" + lines);
    Step();
  }
  // What \put showed, space-separated, after `steps` steps.
  std::string Shown(const std::string& lines, int steps = 1) {
    Run(lines);
    for (int step = 1; step < steps; ++step) Step();
    std::string shown;
    const Lines trace = Trace();
    for (size_t i = 0; i < trace.size(); ++i) shown += (i ? " " : "") + trace[i];
    return shown;
  }
  void GameFile(const std::string& name, std::string_view utf8) {
    platform::testing::WriteFixture(game() / "GameData/data0" / name, text::Utf8ToCp932(utf8));
  }
  std::filesystem::path WriteRoot() const { return temp_.path() / "write"; }
  void Answer(std::string utf8) { dialogs_.QueueAnswer({.text = text::Utf8ToCp932(utf8)}); }

  platform::MemoryClipboard clipboard_;
  TSystemData settings_;
  TLabelLog fileLog_;
  TFileLogWatch fileLogWatch_;
};

}  // namespace nax::testing
