#include "services/input_objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "script/command_line.h"
#include "script/interpreter.h"
#include "services/input_state.h"
#include "services/system_keys.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr int64_t kResultCount = 16;

int32_t IntegerArg(TNaxScript& script, const CommandLine& line, size_t index) {
  return script.Evaluate(line.Arg(index)).integer;
}

// ResultInt[0], [1] ... from the values, as many as the array holds.
void SetIntegers(TNaxScript& script, const std::vector<int32_t>& values) {
  const auto count = std::min<int64_t>(static_cast<int64_t>(values.size()), kResultCount);
  for (int64_t i = 0; i < count; ++i) script.SetSystemInteger("ResultInt", i, values[i]);
}

struct Direction {
  std::string_view name;
  int dx;
  int dy;
};
constexpr Direction kDirections[] = {
    {"left", -1, 0}, {"right", 1, 0}, {"up", 0, -1}, {"down", 0, 1}};

// ---- "inp" ----

using InputCommand = void (*)(TInput& input, TNaxScript& script, const CommandLine& line);

void Key(TInput& input, TNaxScript& script, const CommandLine& line) {
  const int32_t code = IntegerArg(script, line, 1);
  script.ClearResults();
  SetIntegers(script, {input.Triggered(code) ? 1 : 0});
}

void KeyList(TInput& input, TNaxScript& script, const CommandLine& line) {
  const int32_t trigger = IntegerArg(script, line, 1);
  script.ClearResults();
  SetIntegers(script, input.KeyList(trigger));
}

void MousePosition(TInput& input, TNaxScript& script, const CommandLine&) {
  SetIntegers(script, {input.MousePosition().x, input.MousePosition().y});
}

void Wheel(TInput& input, TNaxScript& script, const CommandLine&) {
  SetIntegers(script, {input.WheelDelta()});
}

// A click taken in the last frames is told once: the counter then runs out this frame.
void ClickTaken(TInput&, TNaxScript& script, const CommandLine&) {
  const bool taken = script.ClickCooldown() > 0;
  if (taken) script.SetClickCooldown(1);
  SetIntegers(script, {taken ? 1 : 0});
}

void SetMouse(TInput& input, TNaxScript& script, const CommandLine& line) {
  input.SetMousePosition(IntegerArg(script, line, 1), IntegerArg(script, line, 2));
}

void SimulateKey(TInput& input, TNaxScript& script, const CommandLine& line) {
  input.SimulateKey(IntegerArg(script, line, 1));
}

void Navigate(TInput&, TNaxScript& script, const CommandLine& line) {
  const std::string direction = script.Evaluate(line.Arg(1)).text;
  for (const Direction& entry : kDirections) {
    if (text::EqualsIgnoringCase(entry.name, direction)) script.Navigate(entry.dx, entry.dy);
  }
}

// Kept with the interpreter's settings (and saved with them); the objects get them now and
// again at every step.
void SetNavigationWeights(TInput&, TNaxScript& script, const CommandLine& line) {
  const int32_t a = IntegerArg(script, line, 1);
  const int32_t b = IntegerArg(script, line, 2);
  script.State().navigationWeightA = a;
  script.State().navigationWeightB = b;
  script.Objects().SetNavigationWeights(a, b);
}

void NavigationWeights(TInput&, TNaxScript& script, const CommandLine&) {
  script.ClearResults();
  SetIntegers(script, {script.State().navigationWeightA, script.State().navigationWeightB});
}

void HideDelay(TInput&, TNaxScript& script, const CommandLine& line) {
  script.State().cursorHideDelay = IntegerArg(script, line, 1);
}

void CursorShown(TInput&, TNaxScript& script, const CommandLine& line) {
  script.State().cursorShown = IntegerArg(script, line, 1) == 1;
}

// No button or scroll bar keeps a click mark yet, so there is nothing to find.
void MarkedControl(TInput&, TNaxScript& script, const CommandLine&) { script.ClearResults(); }

struct InputCommandEntry {
  int32_t code;
  InputCommand run;
};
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
    {PackCommandCode("gbc"), MarkedControl},
    {PackCommandCode("gsc"), MarkedControl},
};

class InputCommands final : public ObjectCommands {
 public:
  explicit InputCommands(TInput& input) : input_(input) {}

  bool Execute(TNaxScript& script, TNaxObjectDataCustom&, const CommandLine& line) override {
    for (const InputCommandEntry& entry : kInputCommands) {
      if (entry.code != line.code) continue;
      entry.run(input_, script, line);
      return true;
    }
    return false;
  }

 private:
  TInput& input_;
};

// ---- "skey" ----

using SystemKeyCommand = void (*)(TNaxSystemKey& table, TNaxScript& script,
                                  const CommandLine& line);

void AddBinding(TNaxSystemKey& table, TNaxScript& script, const CommandLine& line) {
  table.Add(IntegerArg(script, line, 1), script.Evaluate(line.Arg(2)).text,
            script.LabelArgument(line.Arg(3)), std::to_string(IntegerArg(script, line, 4)));
}

void RemoveBinding(TNaxSystemKey& table, TNaxScript& script, const CommandLine& line) {
  table.Remove(IntegerArg(script, line, 1));
}

void ClearBindings(TNaxSystemKey& table, TNaxScript&, const CommandLine&) { table.Clear(); }

void LockBindings(TNaxSystemKey& table, TNaxScript& script, const CommandLine& line) {
  table.Lock(IntegerArg(script, line, 1) == 1);
}

void BindingsLocked(TNaxSystemKey& table, TNaxScript& script, const CommandLine&) {
  script.ClearResults();
  SetIntegers(script, {table.Locked() ? 1 : 0});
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

  bool Execute(TNaxScript& script, TNaxObjectDataCustom&, const CommandLine& line) override {
    TNaxSystemKey& table = script.State().sharedObjects && parentKeys_ ? *parentKeys_ : keys_;
    for (const SystemKeyCommandEntry& entry : kSystemKeyCommands) {
      if (entry.code != line.code) continue;
      entry.run(table, script, line);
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

void InstallInputCommands(TNaxScript& script, TInput& input, TNaxSystemKey& keys,
                          TNaxSystemKey* parentKeys) {
  script.Types().SetHandler(object_type::kInput, MakeInputCommands(input));
  script.Types().SetHandler(object_type::kSystemKey, MakeSystemKeyCommands(keys, parentKeys));
}

}  // namespace nax
