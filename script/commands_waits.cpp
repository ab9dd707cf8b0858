// The waiting commands: each sets the current routine's wait fields and leaves the wait to
// the interpreter's step and clicks. Also stopping and resuming a routine, and the
// two-frame yield.
#include <algorithm>
#include <optional>

#include "engine/system_data.h"
#include "script/general_command_table.h"
#include "script/interpreter.h"

namespace nax {
namespace {

// Stream channels 0-15 (the "snd" objects).
constexpr int32_t kLastStreamChannel = 15;

// A time limit of 0 means none.
int32_t Limit(int32_t ms) { return ms == 0 ? -1 : ms; }

// An integer argument, or nothing when none is written.
std::optional<int32_t> OptionalInteger(TNaxScript& script, const CommandPiece& line, size_t index) {
  if (!Given(line, index)) return std::nullopt;
  return IntegerArgument(script, line, index);
}

TScriptRoutine& Current(TNaxScript& script) { return script.Thread().Current(); }

void ClearClickResult(TNaxScript& script) { script.SetSystemInteger("ResultClkInt", 0, 0); }

void Wait(TNaxScript& script, const CommandPiece& line) {
  const int32_t ms = IntegerArgument(script, line, 1);
  ClearClickResult(script);
  TScriptRoutine& routine = Current(script);
  routine.waitTimer = ms;
  if (ms > 0) routine.waitKind = WaitKind::kWait;
}

// The player's click time of auto reading (the defaults before the settings are read).
int32_t AutoPlayClickTime(const TNaxScript& script) {
  return script.Collaborators().systemData->settings.autoPlayClickTime;
}

// Without a time limit the auto-read countdown also gets the player's click time.
void ClickWait(TNaxScript& script, const CommandPiece& line) {
  const int32_t timeout = IntegerArgument(script, line, 1);
  const std::optional<int32_t> advance = OptionalInteger(script, line, 2);
  ClearClickResult(script);
  TScriptRoutine& routine = Current(script);
  routine.waitTimer = Limit(timeout);
  if (timeout == 0) {
    const int64_t delay = int64_t{script.AutoReadDelay()} + AutoPlayClickTime(script);
    script.SetAutoReadDelay(static_cast<int32_t>(std::clamp<int64_t>(delay, 0, INT32_MAX)));
  }
  routine.catchUp = advance.value_or(routine.waitTimer);
  routine.jumpLabel = line.Arg(3);
  routine.waitKind = WaitKind::kClick;
}

// With nothing written after the name it only restarts the running time.
void TimeWait(TNaxScript& script, const CommandPiece& line) {
  const std::optional<int32_t> target =
      WrittenArguments(line) == 0 ? std::nullopt : std::optional(IntegerArgument(script, line, 1));
  ClearClickResult(script);
  if (!target) {
    script.State().runningTime = 0;
    return;
  }
  TScriptRoutine& routine = Current(script);
  routine.waitTimer = *target;
  routine.jumpLabel = line.Arg(3);
  routine.waitKind = WaitKind::kTime;
}

void SoundPositionWait(TNaxScript& script, const CommandPiece& line) {
  const int32_t channel = IntegerArgument(script, line, 1);
  const int32_t position = IntegerArgument(script, line, 2);
  ClearClickResult(script);
  TScriptRoutine& routine = Current(script);
  routine.soundChannel = std::min(channel, kLastStreamChannel);
  routine.waitTimer = position;
  routine.jumpLabel = line.Arg(3);
  routine.waitKind = WaitKind::kSoundTime;
}

void SoundEndWait(TNaxScript& script, const CommandPiece& line) {
  const int32_t channel = IntegerArgument(script, line, 1);
  TScriptRoutine& routine = Current(script);
  routine.soundChannel = channel;
  routine.waitKind = WaitKind::kSoundEnd;
}

void ButtonWait(TNaxScript& script, const CommandPiece& line) {
  const int32_t timeout = IntegerArgument(script, line, 1);
  TScriptRoutine& routine = Current(script);
  routine.waitTimer = Limit(timeout);
  routine.waitKind = WaitKind::kButton;
}

void MessageWait(TNaxScript& script, const CommandPiece&) {
  Current(script).waitKind = WaitKind::kMessageTyping;
}

// The innermost routine that is stopped or being resumed, or null.
TScriptRoutine* StoppedRoutine(TNaxScript& script) {
  TScriptThread& thread = script.Thread();
  for (size_t i = thread.Count(); i-- > 0;) {
    TScriptRoutine* routine = thread.At(i);
    if (routine->waitKind == WaitKind::kResume || routine->waitKind == WaitKind::kStop) {
      return routine;
    }
  }
  return nullptr;
}

// With a label the routine stops and calls it until the count runs out; without one a
// resumed routine is stopped again.
void Stop(TNaxScript& script, const CommandPiece& line) {
  if (!Given(line, 1)) {
    if (TScriptRoutine* stopped = StoppedRoutine(script)) stopped->waitKind = WaitKind::kStop;
    return;
  }
  const int32_t count = IntegerArgument(script, line, 2);
  const std::optional<int32_t> advance = OptionalInteger(script, line, 3);
  TScriptRoutine& routine = Current(script);
  routine.stopLabel = line.Arg(1);
  routine.waitTimer = Limit(count);
  routine.catchUp = advance.value_or(routine.waitTimer);
  routine.waitKind = WaitKind::kStop;
}

void Play(TNaxScript& script, const CommandPiece&) {
  if (TScriptRoutine* stopped = StoppedRoutine(script)) stopped->waitKind = WaitKind::kResume;
}

void Draw(TNaxScript& script, const CommandPiece&) { script.Yield(); }

constexpr GeneralCommandEntry kCommands[] = {
    {"wait", Wait},        {"clk", ClickWait},  {"time", TimeWait},   {"sndt", SoundPositionWait},
    {"wav", SoundEndWait}, {"btn", ButtonWait}, {"msg", MessageWait}, {"stop", Stop},
    {"play", Play},        {"draw", Draw},
};

}  // namespace

std::span<const GeneralCommandEntry> WaitCommands() { return kCommands; }

}  // namespace nax
