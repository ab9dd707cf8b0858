/*
 * Binds the "inp" and "skey" object types to command tables. Each handler's Execute scans a fixed
 * table for the line's packed code and runs the matching free function, returning true, or false
 * when no entry matches. Input commands read or change TInput and the interpreter's state through
 * CommandContext, and report in the ResultInt, ResultStr and ResultObj system arrays. System-key
 * commands act on one TNaxSystemKey table, picked on every call.
 */
#include "services/input_objects.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "script/command_context.h"
#include "script/display_objects/display_object_classes.h"
#include "script/display_objects/scroll_bar_object.h"
#include "script/objects/command_piece.h"
#include "script/objects/object_manager.h"
#include "script/objects/object_types.h"
#include "services/input_state.h"
#include "services/system_keys.h"
#include "text/sjis.h"

namespace nax {
namespace {

// ResultInt[0], [1] ... from the values, as many as the array holds.
void SetIntegers(CommandContext& context, const std::vector<int32_t>& values) {
  // Values past kResultSlots are dropped. Slots past the values keep what they held, which is why
  // most callers clear the results first.
  const size_t count = std::min(values.size(), CommandContext::kResultSlots);
  for (size_t i = 0; i < count; ++i) {
    context.SetSystemInteger("ResultInt", static_cast<int64_t>(i), values[i]);
  }
}

struct Direction {
  std::string_view name;
  int dx;
  int dy;
};
// Unit steps handed to CommandContext::Navigate; the names match without regard to case.
constexpr Direction kDirections[] = {
    {"left", -1, 0}, {"right", 1, 0}, {"up", 0, -1}, {"down", 0, 1}};

// ---- "inp" ----

using InputCommand = void (*)(TInput& input, CommandContext& context, const CommandPiece& line);

void Key(TInput& input, CommandContext& context, const CommandPiece& line) {
  // A full key code (index, trigger and modifiers), as TInput::Triggered takes it.
  const int32_t code = IntegerArgument(context, line, 1);
  context.ClearResults();
  SetIntegers(context, {input.Triggered(code) ? 1 : 0});
}

void KeyList(TInput& input, CommandContext& context, const CommandPiece& line) {
  const int32_t trigger = IntegerArgument(context, line, 1);
  context.ClearResults();
  // A value that is not a trigger gives an empty list, which leaves the results cleared.
  SetIntegers(context, input.KeyList(trigger));
}

void MousePosition(TInput& input, CommandContext& context, const CommandPiece&) {
  // Game pixels, or kNoPosition twice while the mouse is unknown. Unlike Key, the other slots are
  // not cleared.
  SetIntegers(context, {input.MousePosition().x, input.MousePosition().y});
}

void Wheel(TInput& input, CommandContext& context, const CommandPiece&) {
  SetIntegers(context, {input.WheelDelta()});
}

// A click taken in the last frames is told once: the counter then runs out this frame.
void ClickTaken(TInput&, CommandContext& context, const CommandPiece&) {
  // A running count reports 1. Because the count is lowered to 1 rather than 0, a second query in
  // the same frame still sees a positive count and also reports 1.
  const bool taken = context.ClickCooldown() > 0;
  if (taken) context.SetClickCooldown(1);
  SetIntegers(context, {taken ? 1 : 0});
}

void SetMouse(TInput& input, CommandContext& context, const CommandPiece& line) {
  // Game pixels; TInput maps them back to the pointer's space.
  input.SetMousePosition(IntegerArgument(context, line, 1), IntegerArgument(context, line, 2));
}

void SimulateKey(TInput& input, CommandContext& context, const CommandPiece& line) {
  // The whole code goes through, so its trigger bits choose press, release or both, and its
  // modifier bits are held around the key.
  input.SimulateKey(IntegerArgument(context, line, 1));
}

void Navigate(TInput&, CommandContext& context, const CommandPiece& line) {
  // The argument is evaluated as text; a name outside the four does nothing.
  const std::string direction = context.Evaluate(line.Arg(1)).text;
  for (const Direction& entry : kDirections) {
    if (text::EqualsIgnoringCase(entry.name, direction)) context.Navigate(entry.dx, entry.dy);
  }
}

// Kept with the interpreter's settings (and saved with them); the objects get them now and
// again at every step.
void SetNavigationWeights(TInput&, CommandContext& context, const CommandPiece& line) {
  const int32_t a = IntegerArgument(context, line, 1);
  const int32_t b = IntegerArgument(context, line, 2);
  // Stored in the state and pushed to the objects in the same step, so both agree.
  context.State().navigationWeightA = a;
  context.State().navigationWeightB = b;
  context.Objects().SetNavigationWeights(a, b);
}

void NavigationWeights(TInput&, CommandContext& context, const CommandPiece&) {
  context.ClearResults();
  // Read back from the state, not from the objects.
  SetIntegers(context, {context.State().navigationWeightA, context.State().navigationWeightB});
}

void HideDelay(TInput&, CommandContext& context, const CommandPiece& line) {
  // Only the interpreter's state changes; TInput is not told here.
  context.State().cursorHideDelay = IntegerArgument(context, line, 1);
}

void CursorShown(TInput&, CommandContext& context, const CommandPiece& line) {
  // Only exactly 1 stores true; 0, 2 or -1 all store false.
  context.State().cursorShown = IntegerArgument(context, line, 1) == 1;
}

// The control's name and user values; the results stay empty when there is none.
void ReportControl(CommandContext& context, const std::optional<ControlReport>& control) {
  context.ClearResults();
  if (!control) return;
  context.SetSystemObject("ResultObj", 0, control->name);
  // numbers and texts are read at the same index, so texts needs at least as many entries as
  // numbers. Unlike SetIntegers, no slot limit is applied.
  for (size_t i = 0; i < control->numbers.size(); ++i) {
    context.SetSystemInteger("ResultInt", int64_t(i), control->numbers[i]);
    context.SetSystemString("ResultStr", int64_t(i), control->texts[i]);
  }
}

void ClickedButton(TInput&, CommandContext& context, const CommandPiece&) {
  ReportControl(context, TakeClickedButton(context.CommandObjects()));
}

void ChangedScrollBar(TInput&, CommandContext& context, const CommandPiece&) {
  ReportControl(context, TakeChangedScrollBar(context.CommandObjects()));
}

struct InputCommandEntry {
  int32_t code;
  InputCommand run;
};
// Looked up in order, and the first match wins. "?bsv" is a separate code that queries what "bsv"
// sets.
constexpr InputCommandEntry kInputCommands[] = {
    {PackCommandCode("k"), Key},
    {PackCommandCode("kl"), KeyList},
    {PackCommandCode("mp"), MousePosition},
    {PackCommandCode("mw"), Wheel},
    {PackCommandCode("sc"), ClickTaken},
    {PackCommandCode("smp"), SetMouse},
    {PackCommandCode("sk"), SimulateKey},
    {PackCommandCode("bs"), Navigate},
    {PackCommandCode("bsv"), SetNavigationWeights},
    {PackCommandCode("?bsv"), NavigationWeights},
    {PackCommandCode("mh"), HideDelay},
    {PackCommandCode("ms"), CursorShown},
    {PackCommandCode("gbc"), ClickedButton},
    {PackCommandCode("gsc"), ChangedScrollBar},
};

class InputCommands final : public ObjectCommands {
 public:
  explicit InputCommands(TInput& input) : input_(input) {}

  // The object data is not used; every command works on the bound TInput and the context.
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    for (const InputCommandEntry& entry : kInputCommands) {
      if (entry.code != line.code) continue;
      entry.run(input_, context, line);
      return true;
    }
    return false;
  }

 private:
  TInput& input_;
};

// ---- "skey" ----

using SystemKeyCommand = void (*)(TNaxSystemKey& table, CommandContext& context,
                                  const CommandPiece& line);

void AddBinding(TNaxSystemKey& table, CommandContext& context, const CommandPiece& line) {
  // The arguments are a key code, an evaluated text, a label, and an integer passed on as decimal
  // text, for example 12 as "12".
  table.Add(IntegerArgument(context, line, 1), context.Evaluate(line.Arg(2)).text,
            context.LabelArgument(line.Arg(3)), std::to_string(IntegerArgument(context, line, 4)));
}

void RemoveBinding(TNaxSystemKey& table, CommandContext& context, const CommandPiece& line) {
  table.Remove(IntegerArgument(context, line, 1));
}

void ClearBindings(TNaxSystemKey& table, CommandContext&, const CommandPiece&) { table.Clear(); }

void LockBindings(TNaxSystemKey& table, CommandContext& context, const CommandPiece& line) {
  // Only 1 locks; any other value unlocks.
  table.Lock(IntegerArgument(context, line, 1) == 1);
}

void BindingsLocked(TNaxSystemKey& table, CommandContext& context, const CommandPiece&) {
  context.ClearResults();
  SetIntegers(context, {table.Locked() ? 1 : 0});
}

struct SystemKeyCommandEntry {
  int32_t code;
  SystemKeyCommand run;
};
constexpr SystemKeyCommandEntry kSystemKeyCommands[] = {
    {PackCommandCode("a"), AddBinding},       {PackCommandCode("d"), RemoveBinding},
    {PackCommandCode("i"), ClearBindings},    {PackCommandCode("lk"), LockBindings},
    {PackCommandCode("?lk"), BindingsLocked},
};

class SystemKeyCommands final : public ObjectCommands {
 public:
  SystemKeyCommands(TNaxSystemKey& keys, TNaxSystemKey* parentKeys)
      : keys_(keys), parentKeys_(parentKeys) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // Picked on every call, so switching the redirection takes effect at the next command. Without
    // a parent table, the own table is used even with redirection on.
    TNaxSystemKey& table = context.SharesRootObjects() && parentKeys_ ? *parentKeys_ : keys_;
    for (const SystemKeyCommandEntry& entry : kSystemKeyCommands) {
      if (entry.code != line.code) continue;
      entry.run(table, context, line);
      return true;
    }
    return false;
  }

 private:
  TNaxSystemKey& keys_;
  TNaxSystemKey* parentKeys_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeInputCommands(TInput& input) {
  return std::make_unique<InputCommands>(input);
}

std::unique_ptr<ObjectCommands> MakeSystemKeyCommands(TNaxSystemKey& keys,
                                                      TNaxSystemKey* parentKeys) {
  return std::make_unique<SystemKeyCommands>(keys, parentKeys);
}

void InstallInputCommands(ObjectTypeRegistry& types, TInput& input, TNaxSystemKey& keys,
                          TNaxSystemKey* parentKeys) {
  types.SetHandler(object_type::kInput, MakeInputCommands(input));
  types.SetHandler(object_type::kSystemKey, MakeSystemKeyCommands(keys, parentKeys));
}

}  // namespace nax
