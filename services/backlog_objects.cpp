/*
 * Runs the script commands of "log" objects against one backlog store. A fixed table maps each
 * packed command code to a function, and BacklogCommands hands each command line to the matching
 * row along with the store it was made with. The commands clear the store, add an entry (evaluated
 * or taken as written), count the entries, or read one entry back into result values.
 */
#include "services/backlog_objects.h"

#include <array>
#include <string>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "services/backlog_records.h"

namespace nax {
namespace {

using BacklogCommand = void (*)(TNaxLogData& backlog, CommandContext& context,
                                const CommandPiece& line);

void Clear(TNaxLogData& backlog, CommandContext&, const CommandPiece&) { backlog.Clear(); }

// Name, text and voice evaluated, or taken as written.
template <bool kLiteral>
void Add(TNaxLogData& backlog, CommandContext& context, const CommandPiece& line) {
  const auto text = [&](size_t index) {
    // The "t" form takes the argument text as written; the "o" form evaluates it as a text
    // expression.
    return kLiteral ? line.Arg(index) : TextArgument(context, line, index);
  };
  // Fields not named keep their defaults. An entry whose text comes out empty is not stored by
  // TNaxLogData::Add.
  backlog.Add({.name = text(1),
               .text = text(2),
               .voice = text(3),
               .volume = IntegerArgument(context, line, 4),
               .gain = IntegerArgument(context, line, 5)});
}

void Count(TNaxLogData& backlog, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, static_cast<int32_t>(backlog.Count()));
}

void Entry(TNaxLogData& backlog, CommandContext& context, const CommandPiece& line) {
  const int32_t age = IntegerArgument(context, line, 1);
  // A negative age would wrap to a huge size_t, so it is caught here and gets the same empty entry
  // that At gives for an age past the stored ones.
  const BacklogEntry entry =
      age < 0 ? BacklogEntry{.volume = 0} : backlog.At(static_cast<size_t>(age));
  // Volume and gain go back as integer results, and name, text and voice go into ResultStr 0 to 2.
  ReturnIntegers(context, std::array{entry.volume, entry.gain});
  context.SetSystemString("ResultStr", 0, entry.name);
  context.SetSystemString("ResultStr", 1, entry.text);
  context.SetSystemString("ResultStr", 2, entry.voice);
}

constexpr CommandRow<BacklogCommand> kBacklogCommands[] = {
    {PackCommandCode("i"), Clear},     {PackCommandCode("o"), Add<false>},
    {PackCommandCode("t"), Add<true>}, {PackCommandCode("?c"), Count},
    {PackCommandCode("?o"), Entry},
};

class BacklogCommands final : public ObjectCommands {
 public:
  explicit BacklogCommands(TNaxLogData& backlog) : backlog_(backlog) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // The object argument is not used: every log object made by one factory works on the same
    // store.
    return RunCommandRow<BacklogCommand>(kBacklogCommands, line.code, backlog_, context, line);
  }

 private:
  TNaxLogData& backlog_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeBacklogCommands(TNaxLogData& backlog) {
  return std::make_unique<BacklogCommands>(backlog);
}

}  // namespace nax
