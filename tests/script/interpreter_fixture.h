// A game folder with scripts in data0 and an interpreter on it, driven step by step with
// chosen elapsed times and direct clicks, with the test commands of test_commands.h.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_lookup.h"
#include "data/label_log.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "platform/headless/dialogs.h"
#include "script/interpreter.h"
#include "tests/script/script_game_test.h"
#include "tests/script/test_commands.h"
#include "text/encoding.h"

namespace nax::testing {

class InterpreterTest : public ScriptGameTest {
 protected:
  void SetUp() override {
    ScriptGameTest::SetUp();
    services_.files = files_.get();
    services_.dialogs = &systemDialogs_;
    services_.readLog = &readLog_;
    services_.screenWidth = 64;
    services_.screenHeight = 48;
  }

  // Builds the interpreter with the services as they stand.
  void Build() {
    script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
    script_->AddCatalogue(std::make_unique<TestCommands>(trace_));
    ASSERT_TRUE(script_->Init());
  }

  // Writes main.s, builds the interpreter when needed and goes to its @@top.
  void Start(std::string_view utf8) {
    Script("main.s", utf8);
    if (!script_) Build();
    ASSERT_TRUE(script_->RunLine("\\go,\"@@top\",\"main.s\""));
  }
  void Step(int32_t elapsedMs = 16) { script_->Step(elapsedMs, true); }

  // What \put showed since the last call.
  Lines Trace() { return std::exchange(trace_, {}); }
  std::string Value(std::string_view expression) {
    return text::Cp932ToUtf8(script_->Evaluate(expression).text);
  }
  TScriptRoutine& Routine() { return script_->Thread().Current(); }

  std::ostringstream boxes_;
  platform::HeadlessDialogs dialogs_{boxes_};
  MessageTable messages_;
  SystemDialogs systemDialogs_{dialogs_, messages_, "test"};
  TLabelLog readLog_;
  ScriptCollaborators services_;
  std::unique_ptr<TNaxScript> script_;
  Lines trace_;
};

}  // namespace nax::testing
