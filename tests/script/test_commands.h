// A small catalogue of commands for interpreter tests and fuzzing, for what no engine
// command does: scripts show values (\put), halt for good (\halt) and set the wait fields of
// the current routine directly (\wk,kind,timer,catch-up,label).
#pragma once

#include <string>
#include <vector>

#include "script/interpreter.h"
#include "script/objects/command_piece.h"
#include "text/encoding.h"

namespace nax::testing {

using Lines = std::vector<std::string>;

class TestCommands final : public CommandCatalogue {
 public:
  explicit TestCommands(Lines& trace) : trace_(trace) {}

  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    switch (line.code) {
      case PackCommandCode("put"):
        for (size_t i = 1; i < line.written; ++i) {
          trace_.push_back(text::Cp932ToUtf8(script.Evaluate(line.Arg(i)).text));
        }
        return true;
      case PackCommandCode("wk"): {
        TScriptRoutine& routine = script.Thread().Current();
        routine.waitKind = static_cast<WaitKind>(script.Evaluate(line.Arg(1)).integer);
        routine.waitTimer = script.Evaluate(line.Arg(2)).integer;
        routine.catchUp = script.Evaluate(line.Arg(3)).integer;
        routine.jumpLabel = line.Arg(4);
        routine.stopLabel = line.Arg(4);
        return true;
      }
      case PackCommandCode("halt"):
        script.Thread().Current().waitKind = WaitKind::kWait;
        script.Thread().Current().waitTimer = -1;
        return true;
      default:
        return false;
    }
  }

 private:
  Lines& trace_;
};

}  // namespace nax::testing
