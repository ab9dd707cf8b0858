// The waits of a routine: what ends each wait kind while the step runs, and what a click
// does to it.
#include <algorithm>
#include <cmath>

#include "script/interpreter.h"

namespace nax {

void TNaxScript::CheckWait() {
  TScriptRoutine& routine = thread_.Current();
  bool done = false;
  switch (routine.waitKind) {
    case WaitKind::kResume:
      Resume(routine);
      return;
    case WaitKind::kStop:
      if (routine.waitTimer != 0) {
        CallStopHandler();
        return;
      }
      done = true;
      break;
    case WaitKind::kWait:
    case WaitKind::kClick:
      done = routine.waitTimer == 0;
      break;
    case WaitKind::kTime:
      done = state_.runningTime >= routine.waitTimer;
      break;
    case WaitKind::kSoundTime:
      done = !SoundPlaying(routine.soundChannel) ||
             SoundPositionMs(routine.soundChannel) >= routine.waitTimer;
      break;
    case WaitKind::kMessageTyping:
    case WaitKind::kMessagePage:
      routine.waitKind = static_cast<WaitKind>(objects_.MessageWaitKind());
      return;
    case WaitKind::kButton:
      if (routine.waitTimer == 0) EndButtonWait(nullptr);
      return;
    case WaitKind::kSoundEnd:
      done = !SoundPlaying(routine.soundChannel);
      break;
    default:
      // A kind no command sets (from a damaged save) would wait for ever.
      done = true;
      break;
  }
  if (done) routine.waitKind = WaitKind::kRunning;
}

// A stopped routine resumed by play: the remaining stop time is reported and its catch-up
// time moves the next step on.
void TNaxScript::Resume(TScriptRoutine& routine) {
  SetSystemInteger("ResultStopInt", 0, routine.waitTimer);
  routine.waitTimer = 0;
  AddCatchUp(routine.catchUp);
  routine.catchUp = 0;
  routine.waitKind = WaitKind::kRunning;
}

// While a stop lasts its handler label runs as a subroutine each time the routine is
// reached; the new routine gets the handler data. A label that is not there is not called.
void TNaxScript::CallStopHandler() {
  TScriptRoutine& stopped = thread_.Current();
  if (stopped.stopLabel.empty() || !reader_.FindLabel(LabelArgument(stopped.stopLabel))) return;
  const std::string data = stopped.handlerData;
  const size_t routines = thread_.Count();
  ExecutePiece("\\sub," + stopped.stopLabel);
  if (thread_.Count() > routines) thread_.Current().handlerData = data;
}

bool TNaxScript::SoundPlaying(int32_t channel) const {
  const int state = collaborators_.sound->StreamState(channel);
  return state == ScriptSound::kPlayingOnce || state == ScriptSound::kLooping;
}

int32_t TNaxScript::SoundPositionMs(int32_t channel) const {
  const double ms = std::nearbyint(collaborators_.sound->StreamPositionSeconds(channel) * 1000.0);
  return static_cast<int32_t>(std::clamp(ms, double{INT32_MIN}, double{INT32_MAX}));
}

void TNaxScript::AddCatchUp(int32_t ms) {
  if (ms > 0) catchUp_ = static_cast<int32_t>(std::min<int64_t>(int64_t{catchUp_} + ms, INT32_MAX));
}

// A button ended the wait (or its time ran out, with no button).
void TNaxScript::EndButtonWait(TNaxObjectDataCustom* button) {
  ScriptButton* values = button ? button->AsButton() : nullptr;
  SetSystemObject("ResultBtn", 0, button ? button->Name() : std::string());
  for (int i = 0; i < (values ? 4 : 1); ++i) {
    SetSystemInteger("ResultBtnInt", i, values ? values->UserNumber(i) : 0);
    SetSystemString("ResultBtnStr", i, values ? values->UserText(i) : std::string());
  }
  thread_.Current().waitKind = WaitKind::kRunning;
}

// ---- Clicks ----

void TNaxScript::Click(int x, int y, bool simulated) {
  autoReadDelay_ = 0;
  clickCooldown_ = 4;
  if (!simulated) {
    ClearReadMode();
    EndDebugRun();
  }
  const bool positioned = !(x == kNoPosition && y == kNoPosition);
  if (positioned && SystemButtonClick(x, y)) {
    clickCooldown_ = 0;
    return;
  }
  ClickDuringWait(x, y);
}

void TNaxScript::ClickDuringWait(int x, int y) {
  TScriptRoutine& routine = thread_.Current();
  const bool fastRun = debugRun_.active && debugRun_.fast;
  switch (routine.waitKind) {
    case WaitKind::kStop:
      if (fastRun) {
        routine.waitTimer = 0;
        routine.catchUp = 0;
        routine.waitKind = WaitKind::kRunning;
      } else {
        objects_.Click(state_.selectionMask, x, y, kButtonKinds);
      }
      return;
    case WaitKind::kWait:
      if (fastRun) routine.waitKind = WaitKind::kRunning;
      return;
    case WaitKind::kClick:
      AddCatchUp(routine.catchUp);
      SetSystemInteger("ResultClkInt", 0, routine.waitTimer);
      routine.waitTimer = 0;
      routine.catchUp = 0;
      routine.waitKind = WaitKind::kRunning;
      return;
    case WaitKind::kTime:
      SetSystemInteger("ResultClkInt", 0, state_.runningTime);
      JumpOnClick(routine, fastRun);
      return;
    case WaitKind::kSoundTime:
      SetSystemInteger("ResultClkInt", 0, SoundPositionMs(routine.soundChannel));
      JumpOnClick(routine, fastRun);
      return;
    case WaitKind::kMessageTyping:
    case WaitKind::kMessagePage:
      objects_.Click(-1, x, y, kMessageKinds);
      return;
    case WaitKind::kButton:
      ClearReadMode();
      if (TNaxObjectDataCustom* button = objects_.Click(state_.selectionMask, x, y, kButtonKinds)) {
        EndButtonWait(button);
      }
      return;
    case WaitKind::kSoundEnd:
      routine.waitKind = WaitKind::kRunning;
      return;
    default:
      return;
  }
}

// A time or sound-position wait with a jump label goes there at once on a click.
void TNaxScript::JumpOnClick(TScriptRoutine& routine, bool fastRun) {
  if (!routine.jumpLabel.empty()) {
    routine.waitKind = WaitKind::kRunning;
    ExecutePiece("\\jmp," + routine.jumpLabel);
  } else if (fastRun) {
    routine.waitKind = WaitKind::kRunning;
  }
}

}  // namespace nax
