// A small catalogue of commands for interpreter tests and fuzzing: scripts show values
// (\put), change variables (\cal, \var), wait in any wait kind (\wait, \halt) and set the
// scope list (\scp). The engine's own catalogues are not part of these tests.
#pragma once

#include <string>
#include <vector>

#include "script/command_line.h"
#include "script/interpreter.h"
#include "text/encoding.h"

namespace nax::testing {

using Lines = std::vector<std::string>;

class TestCommands final : public CommandCatalogue {
 public:
  explicit TestCommands(Lines& trace) : trace_(trace) {}

  bool Execute(TNaxScript& script, const CommandLine& line) override {
    switch (line.code) {
      case PackCommandCode("put"):
        for (size_t i = 1; i < line.written; ++i) {
          trace_.push_back(text::Cp932ToUtf8(script.Evaluate(line.Arg(i)).text));
        }
        return true;
      case PackCommandCode("cal"):
        script.Evaluate(line.Arg(1));
        return true;
      case PackCommandCode("var"):
        Declare(script, line);
        return true;
      case PackCommandCode("wait"): {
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
      case PackCommandCode("scp"): {
        auto& objects = script.Thread().Current().objects;
        objects = {};
        for (size_t i = 1; i < line.written && i <= objects.size(); ++i) {
          objects[i - 1] = script.Evaluate(line.Arg(i)).text;
        }
        return true;
      }
      default:
        return false;
    }
  }

 private:
  static void Declare(TNaxScript& script, const CommandLine& line) {
    const std::string& type = line.Arg(1);
    const ElementKind kind = type == "int"   ? ElementKind::kInteger
                             : type == "str" ? ElementKind::kString
                                             : ElementKind::kObject;
    script.Calculation().Declare(line.Arg(2), type, StoreId::kLocal, kind, script.Scope(), false,
                                 kVariableAllAccess);
  }

  Lines& trace_;
};

}  // namespace nax::testing
