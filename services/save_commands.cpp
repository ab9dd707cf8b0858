/*
 * Maps the short command codes of the save and system-data objects to functions that call the
 * shared save operations. InstallSaveCommands gives each object type its own SaveCommands handler
 * over its own row table, and Execute looks the line's command code up in those rows through
 * RunCommandRow, passing the saves, the context and the line to the matching function. Every
 * handler that needs a file name reads it as the line's text argument 1.
 */
#include "services/save_commands.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/interpreter.h"
#include "script/objects/object_commands.h"
#include "script/objects/object_types.h"
#include "services/game_saves.h"

namespace nax {
namespace {

using SaveCommand = void (*)(TNaxGameSaves& saves, CommandContext& context,
                             const CommandPiece& line);

std::string FileArgument(CommandContext& context, const CommandPiece& line) {
  return TextArgument(context, line, 1);
}

void Save(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  saves.SaveGame(FileArgument(context, line), true);
}

// The load resets the interpreter, whose objects this handler belongs to: it runs once the
// piece is done.
void Load(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  // The file name is read now and captured by value, so the deferred load does not go back to the
  // line; `saves` is captured by reference and must outlive the deferred call.
  context.AfterPiece([&saves, file = FileArgument(context, line)] { saves.LoadGame(file); });
}

void Delete(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  saves.Delete(FileArgument(context, line));
}

void IsSaveFile(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  // Only whether the header reads is tested: a readable header returns 1, anything else 0.
  ReturnInteger(context, saves.ReadHeader(FileArgument(context, line)) ? 1 : 0);
}

void HeaderOf(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  const std::optional<SaveHeader> header = saves.ReadHeader(FileArgument(context, line));
  // Results are cleared before the header is tested, so an unreadable file leaves no values from
  // an earlier command behind.
  context.ClearResults();
  if (!header) return;
  // The stored day count is split into calendar fields and returned as six integers, year first
  // and second last.
  const platform::CalendarTime time = platform::CalendarFromDays(header->time);
  ReturnIntegers(context,
                 std::array{time.year, time.month, time.day, time.hour, time.minute, time.second});
  for (size_t i = 0; i < header->info.size(); ++i) {
    // Each of the four info texts goes into ResultStr at its own slot index, 0 to 3.
    context.SetSystemString("ResultStr", int64_t(i), header->info[i]);
  }
}

void ClearSystemVariables(TNaxGameSaves& saves, CommandContext&, const CommandPiece&) {
  // Only the shared store of the game's calculation is cleared; no file is read or written.
  saves.Game().Calculation().ClearStore(StoreId::kShared);
}

void LoadSystemData(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  saves.LoadSystemData(FileArgument(context, line));
}

void SaveSystemData(TNaxGameSaves& saves, CommandContext& context, const CommandPiece& line) {
  saves.SaveSystemData(FileArgument(context, line));
}

// The same letters mean different things per table: here "s" and "l" save and load a game, below
// they act on the system data.
constexpr CommandRow<SaveCommand> kGameDataCommands[] = {
    {PackCommandCode("s"), Save},      {PackCommandCode("l"), Load},
    {PackCommandCode("d"), Delete},    {PackCommandCode("g"), IsSaveFile},
    {PackCommandCode("gd"), HeaderOf},
};

constexpr CommandRow<SaveCommand> kSystemDataCommands[] = {
    {PackCommandCode("i"), ClearSystemVariables},
    {PackCommandCode("l"), LoadSystemData},
    {PackCommandCode("s"), SaveSystemData},
};

class SaveCommands final : public ObjectCommands {
 public:
  SaveCommands(TNaxGameSaves& saves, std::span<const CommandRow<SaveCommand>> rows)
      : saves_(saves), rows_(rows) {}

  // The object data argument is not used; every command works on the saves this handler holds.
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    return RunCommandRow<SaveCommand>(rows_, line.code, saves_, context, line);
  }

 private:
  TNaxGameSaves& saves_;
  std::span<const CommandRow<SaveCommand>> rows_;
};

}  // namespace

void InstallSaveCommands(ObjectTypeRegistry& types, TNaxGameSaves& saves) {
  types.SetHandler(object_type::kGameData,
                   std::make_unique<SaveCommands>(saves, kGameDataCommands));
  types.SetHandler(object_type::kSystemData,
                   std::make_unique<SaveCommands>(saves, kSystemDataCommands));
}

}  // namespace nax
