// if, then, else, fi, end, next, for, case and ans: the commands that open, switch and
// close the blocks of the current routine. A block that does not execute makes the routine
// skip; while it skips these commands still open and close blocks, so nesting stays
// balanced, and every other piece is dropped.
#include "script/control_flow.h"
#include "script/interpreter.h"
#include "script/objects/command_piece.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr size_t kAnswerArguments = 8;

bool IsTrue(const ScriptValue& value) {
  return value.kind == ValueKind::kInteger && value.integer == 1;
}

// A case value as an expression that gives the same value back.
std::string AsLiteral(const ScriptValue& value) {
  if (value.kind != ValueKind::kString) return std::to_string(value.integer);
  std::string literal = "\"";
  for (char c : value.text) {
    // Within a literal a double quote is written as three apostrophes.
    if (c == '"') {
      literal += "'''";
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

class ControlFlowCommands final : public CommandCatalogue {
 public:
  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    TScriptRoutine& routine = script.Thread().Current();
    const bool skipping = routine.Skipping();
    switch (line.code) {
      case PackCommandCode("if"):
        If(script, routine, line, skipping);
        return true;
      case PackCommandCode("then"):
        Then(script, routine);
        return true;
      case PackCommandCode("else"):
        Else(script, routine);
        return true;
      case PackCommandCode("fi"):
      case PackCommandCode("end"):
      case PackCommandCode("next"):
        Close(script, routine);
        return true;
      case PackCommandCode("for"):
        For(script, routine, line, skipping);
        return true;
      case PackCommandCode("case"):
        Case(script, routine, line, skipping);
        return true;
      case PackCommandCode("ans"):
        Answer(script, routine, line);
        return true;
      default:
        return skipping;
    }
  }

 private:
  static TScriptBlock& Open(TNaxScript& script, TScriptRoutine& routine, BlockKind kind) {
    TScriptBlock& block = routine.AddNew();
    block.position = script.ReaderPosition();
    block.kind = kind;
    return block;
  }

  static void If(TNaxScript& script, TScriptRoutine& routine, const CommandPiece& line,
                 bool skipping) {
    if (skipping) {
      Open(script, routine, BlockKind::kIfSkip);
      return;
    }
    TScriptBlock& block = Open(script, routine, BlockKind::kNone);
    const ScriptValue condition = script.Evaluate(line.Arg(1));
    if (condition.kind == ValueKind::kString) {
      script.ScriptError("if：評価式が間違っています："_sj, line.Arg(1));
      return;
    }
    block.values[0] = std::to_string(condition.integer);
    block.kind = IsTrue(condition) ? BlockKind::kIfThen : BlockKind::kIfElse;
  }

  static void Then(TNaxScript& script, TScriptRoutine& routine) {
    TScriptBlock& block = routine.Last();
    switch (block.kind) {
      case BlockKind::kIfSkip:
        return;
      case BlockKind::kIfThen:
      case BlockKind::kIfElse:
        block.kind = block.values[0] == "1" ? BlockKind::kIfThen : BlockKind::kIfElse;
        return;
      default:
        script.ScriptError("\\then：対となる\\ifがみつかりません"_sj);
    }
  }

  // The else branch of an if runs only when the condition was exactly 0; the else of a
  // case only when no ans matched.
  static void Else(TNaxScript& script, TScriptRoutine& routine) {
    TScriptBlock& block = routine.Last();
    switch (block.kind) {
      case BlockKind::kIfSkip:
      case BlockKind::kCaseSkip:
        return;
      case BlockKind::kIfThen:
      case BlockKind::kIfElse:
        block.kind = block.values[0] != "0" ? BlockKind::kIfElse : BlockKind::kIfThen;
        return;
      case BlockKind::kCaseThen:
      case BlockKind::kCaseElse:
        block.kind = block.values[1] != "0" ? BlockKind::kCaseElse : BlockKind::kCaseThen;
        return;
      default:
        script.ScriptError("\\else：対となる\\if,\\caseがみつかりません"_sj);
    }
  }

  // fi, end and next close whatever block is open; a running or continued loop first
  // takes its step and tests its condition, and goes round again when it holds.
  static void Close(TNaxScript& script, TScriptRoutine& routine) {
    TScriptBlock& block = routine.Last();
    switch (block.kind) {
      case BlockKind::kNone:
      case BlockKind::kSub:
        script.ScriptError("\\end : 対となる制御命令(\\if,\\for,\\swit)が見つかりません"_sj);
        return;
      case BlockKind::kForThen:
      case BlockKind::kForContinue:
        script.Evaluate(block.values[1]);
        if (IsTrue(script.Evaluate(block.values[0]))) {
          const ScriptPosition& at = block.position;
          script.Reader().GoToLabel(at.label, at.offset, at.column);
          block.kind = BlockKind::kForThen;
          return;
        }
        routine.RemoveLast();
        return;
      default:
        routine.RemoveLast();
    }
  }

  // Three forms: initialisation, condition and step; a condition alone (a while loop);
  // no arguments (an endless loop). With only initialisation and condition there is no
  // step.
  static void For(TNaxScript& script, TScriptRoutine& routine, const CommandPiece& line,
                  bool skipping) {
    if (skipping) {
      Open(script, routine, BlockKind::kForSkip);
      return;
    }
    TScriptBlock& block = Open(script, routine, BlockKind::kNone);
    if (line.Arg(4).empty()) {
      script.Evaluate(line.Arg(1));
      block.values[0] = line.Arg(2);
      block.values[1] = line.Arg(3);
    }
    if (line.Arg(2).empty()) {
      block.values[0] = line.Arg(1);
      block.values[1].clear();
    }
    if (line.Arg(1).empty()) {
      block.values[0] = "1";
      block.values[1].clear();
    }
    block.kind =
        IsTrue(script.Evaluate(block.values[0])) ? BlockKind::kForThen : BlockKind::kForBreak;
  }

  static void Case(TNaxScript& script, TScriptRoutine& routine, const CommandPiece& line,
                   bool skipping) {
    if (skipping) {
      Open(script, routine, BlockKind::kCaseSkip);
      return;
    }
    TScriptBlock& block = Open(script, routine, BlockKind::kCaseElse);
    block.values[0] = AsLiteral(script.Evaluate(line.Arg(1)));
    block.values[1] = "0";
  }

  // Every ans whose values match runs its branch, even after an earlier one matched.
  static void Answer(TNaxScript& script, TScriptRoutine& routine, const CommandPiece& line) {
    TScriptBlock& block = routine.Last();
    switch (block.kind) {
      case BlockKind::kCaseSkip:
        return;
      case BlockKind::kCaseThen:
      case BlockKind::kCaseElse:
        block.kind = BlockKind::kCaseElse;
        for (size_t i = 1; i <= kAnswerArguments; ++i) {
          if (line.Arg(i).empty()) continue;
          if (IsTrue(script.Evaluate(block.values[0] + " == " + line.Arg(i)))) {
            block.kind = BlockKind::kCaseThen;
            block.values[1] = "1";
            return;
          }
        }
        return;
      default:
        script.ScriptError("\\ans：対応する\\caseが見つかりません"_sj);
    }
  }
};

}  // namespace

std::unique_ptr<CommandCatalogue> MakeControlFlowCommands() {
  return std::make_unique<ControlFlowCommands>();
}

}  // namespace nax
