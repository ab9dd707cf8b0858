// From a piece to its handler: the text-outside-a-command check, the handler groups in
// their fixed order, and last the objects of the current routine's scope list.
#include <utility>

#include "engine/error_log.h"
#include "engine/system_dialogs.h"
#include "script/interpreter.h"
#include "script/objects/command_piece.h"
#include "script/reader_preprocess.h"
#include "text/encoding.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

const std::string& UndefinedCommand() { return "未定義の命令："_sj; }

}  // namespace

bool TNaxScript::ExecutePiece(std::string_view text) {
  const std::string_view piece = text::Trim(text);
  if (piece.empty()) return true;
  const size_t linesBefore = log_.Lines().size();
  const bool accepted = piece[0] == '\\' || piece[0] == '@'
                            ? Dispatch(*pieces_.Get(piece, &CommandPiece::Parse))
                            : ConfirmTextOutsideCommand(piece);
  // Only an error of this piece gets the position line.
  const bool failed = log_.ScriptErrorFlag() && log_.Lines().size() > linesBefore;
  if (failed) log_.LogLine("[位置]:"_sj + reader_.PositionText());
  return accepted && !failed;
}

// The author is asked whether stray text may be dropped; answering no (or closing the box)
// makes it an error.
bool TNaxScript::ConfirmTextOutsideCommand(std::string_view piece) {
  std::string message = "命令外の文字を検出:"_sj;
  message.append(piece).append("\n\r").append("自動復帰します"_sj).append("\n\r");
  message += reader_.PositionText();
  if (collaborators_.dialogs->MessageBox2("", message, "", "") == 1) return true;
  ScriptError(UndefinedCommand(), piece);
  return false;
}

bool TNaxScript::Dispatch(const CommandPiece& line) {
  for (const auto& catalogue : catalogues_) {
    if (catalogue->Execute(*this, line)) return true;
  }
  return ExecuteOnScopeObjects(line);
}

bool TNaxScript::ExecuteOnScopeObjects(const CommandPiece& line) {
  // A handler may change the scope list or the objects; the names are taken first.
  const std::array<std::string, TScriptRoutine::kObjectSlots> names = thread_.Current().objects;
  if (names[0].empty()) {
    ScriptError("\\scpでオブジェクトを指定してください："_sj, line.piece);
    return false;
  }
  bool allAccepted = true;
  for (const std::string& name : names) {
    if (name.empty()) break;
    TNaxObjectDataCustom* object = CommandObjects().Find(name);
    if (!object) continue;
    ObjectCommands* handler = types_.Handler(object->TypeId());
    if (!handler || !handler->Execute(*this, *object, line)) {
      ScriptError(UndefinedCommand(), line.piece);
      allAccepted = false;
    }
  }
  return allAccepted;
}

bool TNaxScript::RunLine(std::string_view text) {
  std::string cleaned = StripLineComment(text);
  std::erase(cleaned, ' ');
  const std::vector<std::string> parts = text::SplitOutsideQuotes(cleaned, '\\');
  bool allAccepted = true;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!parts[i].empty()) allAccepted = ExecutePiece("\\" + parts[i]) && allAccepted;
    if (afterPiece_) {
      std::exchange(afterPiece_, nullptr)();
      break;
    }
  }
  return allAccepted;
}

}  // namespace nax
