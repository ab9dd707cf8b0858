/*
 * Runs the "rep" command family. A table maps each packed command code to a free function that
 * reads its arguments through the context and calls the reader's replacement table, its on/off
 * switch, or its empty-line text and text prefix. Execute ignores the object it is given and takes
 * the reader from the context, so the family holds no state of its own.
 */
#include "script/replace_commands.h"

#include <string>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/reader.h"
#include "script/string_rules.h"

namespace nax {
namespace {

// Highest valid kind, matching kReplaceSubstituteAlso; the valid kinds are 0 to 4.
constexpr int32_t kLastReplacementKind = 4;

using ReplaceCommand = void (*)(TNaxReader& reader, CommandContext& context,
                                const CommandPiece& line);

// A pattern in braces is taken as written (it may hold quotes and commas of its own).
std::string Pattern(CommandContext& context, const CommandPiece& line, size_t index) {
  const std::string& argument = line.Arg(index);
  // A braced argument goes through BracedPattern instead of TextArgument, so it is not evaluated
  // as a text argument.
  if (argument.starts_with('{')) return std::string(BracedPattern(argument));
  return TextArgument(context, line, index);
}

void Add(TNaxReader& reader, CommandContext& context, const CommandPiece& line) {
  std::string from = Pattern(context, line, 1);
  std::string to = Pattern(context, line, 2);
  const int32_t kind = IntegerArgument(context, line, 3);
  // A kind outside 0 to 4 drops the command and leaves the table unchanged.
  if (kind < 0 || kind > kLastReplacementKind) return;
  reader.SetReplacement(std::move(from), std::move(to), kind);
}

void Remove(TNaxReader& reader, CommandContext& context, const CommandPiece& line) {
  reader.RemoveReplacement(Pattern(context, line, 1));
}

void Clear(TNaxReader& reader, CommandContext&, const CommandPiece&) { reader.ClearReplacements(); }

void TurnOff(TNaxReader& reader, CommandContext& context, const CommandPiece& line) {
  // Only 1 turns replacements off; any other value, such as 0 or 2, turns them on.
  reader.SetReplacementsOn(IntegerArgument(context, line, 1) != 1);
}

void TurnedOff(TNaxReader& reader, CommandContext& context, const CommandPiece&) {
  // Answers in the same sense as "lk": 1 while replacements are off.
  ReturnInteger(context, reader.ReplacementsOn() ? 0 : 1);
}

void EmptyLineText(TNaxReader& reader, CommandContext& context, const CommandPiece& line) {
  reader.SetEmptyLineText(TextArgument(context, line, 1));
}

void TextPrefix(TNaxReader& reader, CommandContext& context, const CommandPiece& line) {
  reader.SetTextPrefix(TextArgument(context, line, 1));
}

constexpr CommandRow<ReplaceCommand> kReplaceCommands[] = {
    {PackCommandCode("a"), Add},         {PackCommandCode("d"), Remove},
    {PackCommandCode("i"), Clear},       {PackCommandCode("lk"), TurnOff},
    {PackCommandCode("?lk"), TurnedOff}, {PackCommandCode("et"), EmptyLineText},
    {PackCommandCode("nt"), TextPrefix},
};

class ReplaceCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // The reader comes from the context on every call, so commands always act on the context's
    // current reader.
    return RunCommandRow<ReplaceCommand>(kReplaceCommands, line.code, context.Reader(), context,
                                         line);
  }
};

}  // namespace

// The instance is stateless, so each call simply makes a fresh one.
std::unique_ptr<ObjectCommands> MakeReplaceCommands() {
  return std::make_unique<ReplaceCommands>();
}

}  // namespace nax
