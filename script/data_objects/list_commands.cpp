/*
 * Runs the list family's commands on the lines of the target list object. Each code in a constant
 * table maps to a function that receives a ListCall, which bundles the command, a reference to
 * those lines and the shared ScriptFiles. An index argument goes through At, which gives null
 * outside the list, or through Clamped, which forces it into insertion range. Commands change the
 * lines in place, and queries answer through the result helpers. The name and value commands treat
 * lines as "name=value" and compare names with ASCII case folded.
 */
#include "script/data_objects/list_commands.h"

#include <algorithm>

#include "data/data_lookup.h"
#include "data/path_list.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/data_objects/command_call.h"
#include "script/data_objects/line_texts.h"
#include "script/data_objects/script_files.h"
#include "script/data_objects/string_list_object.h"
#include "script/objects/object_manager.h"
#include "script/string_rules.h"
#include "text/encoding.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

using Lines = std::vector<std::string>;

struct ListCall : CommandCall {
  Lines& lines;
  ScriptFiles& files;

  // The line an index argument names, or null outside the list.
  std::string* At(size_t argument) const {
    const int32_t index = Integer(argument);
    // A negative index fails the first test before the size_t cast, so -1 never becomes a huge
    // index.
    return index >= 0 && size_t(index) < lines.size() ? &lines[size_t(index)] : nullptr;
  }
  // Where an insertion may go: 0 … the line count.
  size_t Clamped(size_t argument) const {
    // The clamp works in int64_t, so with 3 lines an argument of -5 inserts at 0 and 9 inserts at
    // 3.
    return size_t(std::clamp<int64_t>(Integer(argument), 0, int64_t(lines.size())));
  }
};

using ListCommand = void (*)(const ListCall& call);

void Clear(const ListCall& call) { call.lines.clear(); }

void Append(const ListCall& call) { call.lines.push_back(call.Text(1)); }

void Insert(const ListCall& call) {
  const size_t at = call.Clamped(1);
  call.lines.insert(call.lines.begin() + ptrdiff_t(at), call.Text(2));
}

void AppendDivided(const ListCall& call) {
  // Each of DivideText's two options is on only when its argument is exactly 1. The pieces go
  // after the existing lines.
  Lines pieces = DivideText(call.Text(1), call.Text(2), call.Integer(3) == 1, call.Integer(4) == 1);
  call.lines.insert(call.lines.end(), pieces.begin(), pieces.end());
}

void Replace(const ListCall& call) {
  if (std::string* line = call.At(1)) {
    *line = call.Text(2);
  } else {
    // An index outside the list reports an error naming the argument's text and leaves the list
    // unchanged.
    call.context.ScriptError("\\s:範囲外の行にアクセスしました："_sj, call.Text(1));
  }
}

void DeleteLast(const ListCall& call) {
  if (!call.lines.empty()) call.lines.pop_back();
}

void Delete(const ListCall& call) {
  // The position comes from the pointer's distance to the start of the storage. An index outside
  // the list deletes nothing and reports nothing.
  if (std::string* line = call.At(1))
    call.lines.erase(call.lines.begin() + (line - call.lines.data()));
}

// A count from a script could ask for billions of empty lines and exhaust the memory, so it
// stops at a bound no list of texts reaches in practice.
constexpr int32_t kMaxPaddedLines = 1 << 20;

void Resize(const ListCall& call) {
  // A negative count empties the list, and a larger count stops at kMaxPaddedLines. Growing adds
  // empty lines; shrinking drops lines from the end.
  call.lines.resize(size_t(std::clamp(call.Integer(1), 0, kMaxPaddedLines)));
}

void Exchange(const ListCall& call) {
  std::string* first = call.At(1);
  std::string* second = call.At(2);
  // Both indexes must lie in the list, or nothing changes.
  if (first && second) first->swap(*second);
}

void Sort(const ListCall& call) {
  // The sort is stable, so lines that differ only in ASCII case keep their order.
  std::stable_sort(call.lines.begin(), call.lines.end(), [](const auto& a, const auto& b) {
    return text::CompareIgnoringCase(a, b) < 0;
  });
}

void Load(const ListCall& call) {
  const std::string name = call.Text(1);
  const std::string resolved = call.context.PathList().Resolve(name, true);
  std::unique_ptr<MemoryStream> file =
      resolved.empty() ? nullptr : call.context.Data().LoadGameData(resolved);
  if (!file) {
    call.context.ScriptError("\\l:ファイルの読み込みに失敗："_sj, name);
    return;
  }
  // The lines are replaced only after the file has loaded, so a failure keeps the old ones.
  call.lines = text::SplitLines(file->View());
}

// A failed write changes nothing the script can see, so it is not reported.
void SaveToFile(const ListCall& call) {
  std::string bytes;
  // Every line, the last one included, ends in CR LF; JoinedByLineBreaks puts no break after the
  // last line.
  for (const std::string& line : call.lines) bytes += line + "\r\n";
  call.files.Write(call.Text(1), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

void Assign(const ListCall& call) {
  const std::string name = call.Text(1);
  TNaxObjectDataCustom* object = call.context.CommandObjects().Find(name);
  if (!object) {
    call.context.ScriptError("\\asn:オブジェクトが存在しません："_sj, name);
    return;
  }
  auto* list = dynamic_cast<TNaxObjectDataStringList*>(object);
  if (!list) {
    call.context.ScriptError("\\asn:異なるオブジェクトはAssignできません："_sj, name);
    return;
  }
  // Assigning a list to itself leaves its lines as they are.
  if (&list->Lines() != &call.lines) call.lines = list->Lines();
}

void Joined(const ListCall& call) {
  const std::string separator = call.Text(1);
  std::string joined;
  for (const std::string& line : call.lines) {
    if (!joined.empty()) joined += separator;
    joined += line;
  }
  ReturnText(call.context, std::move(joined));
}

void Count(const ListCall& call) { ReturnInteger(call.context, int32_t(call.lines.size())); }

// The query's result, or its range error when the index lies outside the list.
void AnswerLine(const ListCall& call, const std::string& error, bool namePart) {
  const std::string* line = call.At(1);
  if (!line) {
    // The results are cleared before the error, so an out-of-range query leaves no earlier answer
    // behind.
    call.context.ClearResults();
    call.context.ScriptError(error);
    return;
  }
  ReturnText(call.context, std::string(namePart ? NamePart(*line) : *line));
}

void LineQuery(const ListCall& call) {
  AnswerLine(call, "\\?s:範囲外の行にアクセスしました："_sj, false);
}

void NameQuery(const ListCall& call) {
  AnswerLine(call, "\\?n:範囲外の行にアクセスしました："_sj, true);
}

void ValueQuery(const ListCall& call) {
  const int index = IndexOfName(call.lines, call.Text(1));
  // An unknown name answers an empty text. So does a line that matches the name but has no "=".
  ReturnText(call.context,
             index < 0 ? std::string() : std::string(ValuePart(call.lines[size_t(index)])));
}

void IndexOfLine(const ListCall& call) {
  const std::string wanted = call.Text(1);
  auto found = std::find_if(call.lines.begin(), call.lines.end(), [&](const std::string& line) {
    return text::EqualsIgnoringCase(line, wanted);
  });
  // Whole lines are compared with ASCII case folded. The answer is the first match's index, or -1.
  ReturnInteger(call.context, found == call.lines.end() ? -1 : int32_t(found - call.lines.begin()));
}

void IndexOfNameQuery(const ListCall& call) {
  ReturnInteger(call.context, IndexOfName(call.lines, call.Text(1)));
}

void SetValue(const ListCall& call) {
  const std::string name = call.Text(1);
  // The line is rebuilt from the name as the script gives it, so setting "Key" over "key=1" writes
  // "Key=" plus the new value.
  std::string line = name + "=" + call.Text(2);
  const int index = IndexOfName(call.lines, name);
  // Only the first line with that name is replaced; a new name is appended at the end.
  if (index < 0) {
    call.lines.push_back(std::move(line));
  } else {
    call.lines[size_t(index)] = std::move(line);
  }
}

constexpr CommandRow<ListCommand> kListCommands[] = {
    {PackCommandCode("i"), Clear},         {PackCommandCode("a"), Append},
    {PackCommandCode("aa"), Insert},       {PackCommandCode("ad"), AppendDivided},
    {PackCommandCode("s"), Replace},       {PackCommandCode("d"), DeleteLast},
    {PackCommandCode("dd"), Delete},       {PackCommandCode("c"), Resize},
    {PackCommandCode("sw"), Exchange},     {PackCommandCode("sort"), Sort},
    {PackCommandCode("l"), Load},          {PackCommandCode("stf"), SaveToFile},
    {PackCommandCode("asn"), Assign},      {PackCommandCode("txt"), Joined},
    {PackCommandCode("?c"), Count},        {PackCommandCode("?s"), LineQuery},
    {PackCommandCode("?n"), NameQuery},    {PackCommandCode("?v"), ValueQuery},
    {PackCommandCode("idx"), IndexOfLine}, {PackCommandCode("idxn"), IndexOfNameQuery},
    {PackCommandCode("v"), SetValue},
};

class ListCommands final : public ObjectCommands {
 public:
  explicit ListCommands(std::shared_ptr<ScriptFiles> files) : files_(std::move(files)) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& line) override {
    // A target that is not a list object is refused with false.
    auto* list = dynamic_cast<TNaxObjectDataStringList*>(&object);
    if (!list) return false;
    // The ListCall holds the object's own lines by reference, so every command changes them
    // directly.
    return RunCommandRow<ListCommand>(kListCommands, line.code,
                                      ListCall{{context, line}, list->Lines(), *files_});
  }

 private:
  // This is the ScriptFiles shared with the misc and dialog handlers, which is where the save
  // chooser records the picked file.
  std::shared_ptr<ScriptFiles> files_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeListCommands(std::shared_ptr<ScriptFiles> files) {
  return std::make_unique<ListCommands>(std::move(files));
}

}  // namespace nax
