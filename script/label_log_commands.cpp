/*
 * Runs the commands of the read-text log and file log objects. Each LabelLogCommands holds
 * LogParts, the log plus the file log's fragment watcher, and a span over the command table of its
 * own family. A command code is looked up first in the table both logs share and then in the
 * family table, and the first match calls a plain function with the LogParts. Whether watch is
 * null decides how entry names are keyed and whether Resume also clears fragments.
 */
#include "script/label_log_commands.h"

#include <string>

#include "data/file_log_watch.h"
#include "data/label_log.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "text/sjis.h"

namespace nax {
namespace {

// The commands both logs share, and how each family names its entries.
struct LogParts {
  TLabelLog& log;
  TFileLogWatch* watch;  // the file log's fragments; null for the read-text log
};

using LogCommand = void (*)(LogParts& parts, CommandContext& context, const CommandPiece& line);

// The file log keeps lowered names; the read-text log's keys are file and label as read.
std::string EntryName(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  // Argument 1 names the entry for every command that reads one.
  const std::string name = TextArgument(context, line, 1);
  return parts.watch ? text::ToLower(name) : name;
}

void Value(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  const std::string name = EntryName(parts, context, line);
  ReturnInteger(context, parts.log.Value(name));
}

// Stored even when lower than the value kept.
void Store(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  const std::string name = EntryName(parts, context, line);
  // Argument 2 is the value to store.
  parts.log.Set(name, IntegerArgument(context, line, 2), true);
}

void ClearEntries(LogParts& parts, CommandContext&, const CommandPiece&) { parts.log.Clear(); }

void Stop(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  // Only 1 stops the log; any other value, such as 0, 2 or -1, lets it run.
  parts.log.SetStopped(IntegerArgument(context, line, 1) == 1);
}

void Stopped(LogParts& parts, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, parts.log.Stopped() ? 1 : 0);
}

// The file log also forgets its fragments.
void Resume(LogParts& parts, CommandContext&, const CommandPiece&) {
  parts.log.SetStopped(false);
  // The read-text log has no watch, so for it only the stop flag changes.
  if (parts.watch) parts.watch->ClearFragments();
}

void SkipPossible(LogParts&, CommandContext& context, const CommandPiece&) {
  // Reports whether the context allows the kSkipReadText read mode, as 1 or 0; the log itself is
  // not consulted.
  ReturnInteger(context, context.ReadModeAllowed(ReadMode::kSkipReadText) ? 1 : 0);
}

void AddFragment(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  // Listed only in kFileLogCommands, which only MakeFileLogCommands hands over, so watch is
  // non-null here.
  parts.watch->AddFragment(TextArgument(context, line, 1));
}

void RemoveFragment(LogParts& parts, CommandContext& context, const CommandPiece& line) {
  parts.watch->RemoveFragment(TextArgument(context, line, 1));
}

// The shared table is tried first, so a family table cannot replace g, s, cc, lk, ?lk or i.
constexpr CommandRow<LogCommand> kSharedCommands[] = {
    {PackCommandCode("g"), Value},         {PackCommandCode("s"), Store},
    {PackCommandCode("cc"), ClearEntries}, {PackCommandCode("lk"), Stop},
    {PackCommandCode("?lk"), Stopped},     {PackCommandCode("i"), Resume},
};
constexpr CommandRow<LogCommand> kReadLogCommands[] = {{PackCommandCode("k"), SkipPossible}};
constexpr CommandRow<LogCommand> kFileLogCommands[] = {{PackCommandCode("a"), AddFragment},
                                                       {PackCommandCode("d"), RemoveFragment}};

class LabelLogCommands final : public ObjectCommands {
 public:
  LabelLogCommands(LogParts parts, std::span<const CommandRow<LogCommand>> own)
      : parts_(parts), own_(own) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // Returns false when neither table holds the code.
    return RunCommandRow<LogCommand>(kSharedCommands, line.code, parts_, context, line) ||
           RunCommandRow<LogCommand>(own_, line.code, parts_, context, line);
  }

 private:
  LogParts parts_;
  // Points into one of the namespace-level constexpr tables, which outlive every commands object.
  std::span<const CommandRow<LogCommand>> own_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeReadLogCommands(TLabelLog& readLog) {
  return std::make_unique<LabelLogCommands>(LogParts{readLog, nullptr}, kReadLogCommands);
}

std::unique_ptr<ObjectCommands> MakeFileLogCommands(TLabelLog& fileLog, TFileLogWatch& watch) {
  return std::make_unique<LabelLogCommands>(LogParts{fileLog, &watch}, kFileLogCommands);
}

}  // namespace nax
