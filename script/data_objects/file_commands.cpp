/*
 * Runs the file family's commands on the TFileIOLib inside the target file object, with each code
 * picked from a constant table. Loading resolves the name through the path list and reports a
 * script error when that fails. The queries read a line by number or a value by name. Each query
 * answers with the text, plus the number that text reads as.
 */
#include "script/data_objects/file_commands.h"

#include "data/path_list.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/data_objects/file_object.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

using FileCommand = void (*)(TFileIOLib& file, CommandContext& context, const CommandPiece& line);

// ResultStr = the text, ResultInt = its decimal or "$" hexadecimal value (0 when none).
void ReturnTextAndNumber(CommandContext& context, std::string text) {
  // The number is read before the text is moved into ReturnText, because the string is empty after
  // the move.
  const int32_t number = IntegerReading(text);
  ReturnText(context, std::move(text));
  context.SetSystemInteger("ResultInt", 0, number);
}

void Clear(TFileIOLib& file, CommandContext&, const CommandPiece&) { file.Clear(); }

// A failed load keeps the lines there were.
void Load(TFileIOLib& file, CommandContext& context, const CommandPiece& line) {
  const std::string name = TextArgument(context, line, 1);
  const std::string resolved = context.PathList().Resolve(name, true);
  // An unresolved name and a failed load give the same error. The error names the script's own
  // name, not the resolved path.
  if (resolved.empty() || !file.Load(resolved)) {
    context.ScriptError("\\l:ファイルの読み込みに失敗："_sj, name);
  }
}

void Count(TFileIOLib& file, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, int32_t(file.Count()));
}

void Value(TFileIOLib& file, CommandContext& context, const CommandPiece& line) {
  ReturnTextAndNumber(context, file.Value(TextArgument(context, line, 1)));
}

void Line(TFileIOLib& file, CommandContext& context, const CommandPiece& line) {
  ReturnTextAndNumber(context, file.Line(IntegerArgument(context, line, 1)));
}

void Name(TFileIOLib& file, CommandContext& context, const CommandPiece&) {
  ReturnText(context, file.FileName());
}

constexpr CommandRow<FileCommand> kFileCommands[] = {
    {PackCommandCode("i"), Clear}, {PackCommandCode("l"), Load},  {PackCommandCode("c"), Count},
    {PackCommandCode("g"), Value}, {PackCommandCode("gl"), Line}, {PackCommandCode("?l"), Name},
};

class FileCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& line) override {
    // A target that is not a file object is refused with false, just as an unknown code is.
    auto* file = dynamic_cast<TNaxObjectDataFile*>(&object);
    if (!file) return false;
    return RunCommandRow<FileCommand>(kFileCommands, line.code, file->File(), context, line);
  }
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeFileCommands() { return std::make_unique<FileCommands>(); }

}  // namespace nax
