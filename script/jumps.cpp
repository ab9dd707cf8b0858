// go, jmp, sub and ret move the reader to a label and adjust the thread's routines; brk
// and cnt end or continue the innermost running for loop; label lines check that no block
// is open. Locals of routines that ended are dropped, and the system variables that name
// the current file follow every move.
#include "script/jumps.h"
#include "script/interpreter.h"
#include "script/objects/command_piece.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr size_t kFirstParameter = 3;
constexpr size_t kParameterCount = 16;
// Routines a thread may hold: a subroutine that calls itself without end is a script error
// rather than a call stack that slows every later frame.
constexpr size_t kMaxCallDepth = 1024;

class JumpCommands final : public CommandCatalogue {
 public:
  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    const size_t routinesBefore = script.Thread().Count();
    switch (line.code) {
      case PackCommandCode("go"):
        Go(script, line);
        break;
      case PackCommandCode("jmp"):
        Jmp(script, line);
        break;
      case PackCommandCode("sub"):
        Sub(script, line);
        break;
      case PackCommandCode("ret"):
        Ret(script, line);
        break;
      case PackCommandCode("brk"):
        MarkLoop(script, BlockKind::kForBreak, "\\brkは\\for～\\nextの中でしか使用できません"_sj);
        break;
      case PackCommandCode("cnt"):
        MarkLoop(script, BlockKind::kForContinue,
                 "\\cntは\\for～\\nextの中でしか使用できません"_sj);
        break;
      default:
        return false;
    }
    const size_t routines = script.Thread().Count();
    if (routines != routinesBefore) {
      script.Calculation().DropScopesAbove(static_cast<int32_t>(routines) - 1);
    }
    return true;
  }

 private:
  // The file argument: empty or "self" is the loaded file; anything else is evaluated and
  // looked up through the path list. Empty when it resolves to nothing.
  static std::string ScriptFile(TNaxScript& script, std::string_view argument) {
    if (argument.empty() || text::EqualsIgnoringCase(argument, "self")) return "self";
    return script.PathList().Resolve(script.Evaluate(argument).text, false);
  }

  static bool Jump(TNaxScript& script, const CommandPiece& line) {
    const std::string label = script.LabelArgument(line.Arg(1));
    const std::string file = ScriptFile(script, line.Arg(2));
    const bool jumped = !file.empty() && script.Reader().JumpTo(file, label);
    script.UpdateSelfFile();
    return jumped;
  }

  static std::string Target(const CommandPiece& line) { return line.Arg(1) + ":" + line.Arg(2); }

  // The call stack is discarded; the first routine keeps its blocks.
  static void Go(TNaxScript& script, const CommandPiece& line) {
    if (Jump(script, line)) {
      script.Thread().PopDownTo(0);
    } else {
      script.ScriptError("\\go：ジャンプ先が見つかりません："_sj, Target(line));
    }
  }

  // The open blocks of the current routine are discarded; the call stack stays.
  static void Jmp(TNaxScript& script, const CommandPiece& line) {
    if (Jump(script, line)) {
      script.Thread().Current().PopDownTo(0);
    } else {
      script.ScriptError("\\jmp：ジャンプ先が見つかりません："_sj, Target(line));
    }
  }

  static void Sub(TNaxScript& script, const CommandPiece& line) {
    if (script.Thread().Count() >= kMaxCallDepth) {
      script.ScriptError("サブルーチンの呼び出しが深すぎます："_sj, Target(line));
      return;
    }
    const ScriptPosition caller = script.ReaderPosition();
    if (!Jump(script, line)) {
      script.ScriptError("\\sub：不明なファイル名かラベル："_sj, Target(line));
      return;
    }
    DeclareParameters(script, line);
    TScriptBlock& base = script.Thread().AddNew().AddNew();
    base.kind = BlockKind::kSub;
    base.position = caller;
  }

  // ParamCount, ParamInt and ParamStr at the depth of the new routine, read-only. An
  // argument that is not a valid expression (a name that is no variable) is taken as
  // written.
  static void DeclareParameters(TNaxScript& script, const CommandPiece& line) {
    TNaxCalculation& calculation = script.Calculation();
    const int32_t depth = static_cast<int32_t>(script.Thread().Count());
    const int16_t readOnly = kVariableReadable;
    calculation.Declare("ParamCount", "int", StoreId::kLocal, ElementKind::kInteger, depth, false,
                        readOnly);
    calculation.Declare("ParamInt[16]", "int", StoreId::kLocal, ElementKind::kInteger, depth, false,
                        readOnly);
    calculation.Declare("ParamStr[16]", "str", StoreId::kLocal, ElementKind::kString, depth, false,
                        readOnly);
    int32_t count = 0;
    for (size_t i = 0; i < kParameterCount; ++i) {
      const std::string_view argument = text::Trim(line.Arg(kFirstParameter + i));
      if (argument.empty()) continue;
      ScriptValue value;
      {
        ScopedSilence silence(calculation.Reporter());
        value = script.Evaluate(argument);
      }
      if (value.IsError()) value = ScriptValue::String(std::string(argument));
      calculation.WriteInteger(StoreId::kLocal, "ParamInt", depth, i, value.integer, true);
      calculation.WriteString(StoreId::kLocal, "ParamStr", depth, i, value.text, true);
      count = static_cast<int32_t>(i) + 1;
    }
    calculation.WriteInteger(StoreId::kLocal, "ParamCount", depth, 0, count, true);
  }

  // Back to where the call of the routine above the target was made: with a label, the
  // target is the routine below the topmost one called from that label.
  static void Ret(TNaxScript& script, const CommandPiece& line) {
    TScriptThread& thread = script.Thread();
    const std::string label =
        line.Arg(1).empty() ? std::string() : script.LabelArgument(line.Arg(1));
    const int count = static_cast<int>(thread.Count());
    const int target = label.empty() ? count - 2 : thread.TopmostRoutineLabelled(label) - 1;
    if (target < 0 || target + 1 >= count) {
      script.ScriptError("\\ret : 対となる\\subが見つかりません : "_sj, line.Arg(1));
      return;
    }
    const ScriptPosition back = thread.At(target + 1)->Base().position;
    TNaxReader& reader = script.Reader();
    if (!text::EqualsIgnoringCase(back.file, reader.FileName())) reader.LoadFile(back.file, true);
    reader.GoToLabel(back.label, back.offset, back.column);
    thread.PopDownTo(static_cast<size_t>(target));
    script.UpdateSelfFile();
  }

  static void MarkLoop(TNaxScript& script, BlockKind kind, const std::string& error) {
    TScriptRoutine& routine = script.Thread().Current();
    const int loop = routine.TopmostBlockOf(BlockKind::kForThen);
    if (loop < 0) {
      script.ScriptError(error);
      return;
    }
    routine.At(static_cast<size_t>(loop))->kind = kind;
  }
};

class LabelLines final : public CommandCatalogue {
 public:
  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    const std::string& name = line.Arg(0);
    if (name.size() <= 2 || !name.starts_with("@@")) return false;
    if (script.Thread().Current().Count() > 1) {
      script.ScriptError("\\if～\\fi/\\for～\\next間にラベルを設置しないでください"_sj);
    }
    script.UpdateSelfFile();
    return true;
  }
};

}  // namespace

std::unique_ptr<CommandCatalogue> MakeJumpCommands() { return std::make_unique<JumpCommands>(); }

std::unique_ptr<CommandCatalogue> MakeLabelLines() { return std::make_unique<LabelLines>(); }

}  // namespace nax
