// Read modes (window hidden, auto read, skip, skip read text): when they may be entered,
// the simulated clicks that drive them each step, and the read-text tracking that stops
// skipping at text not read before.
#include "data/label_log.h"
#include "script/interpreter.h"

namespace nax {

void TNaxScript::ClearReadMode() {
  state_.readMode = ReadMode::kNormal;
  framesUnlimited_ = false;
}

bool TNaxScript::ReadModeAllowed(ReadMode mode) const {
  int32_t lockBit = 0;
  switch (mode) {
    case ReadMode::kWindowHidden:
      lockBit = lock_bit::kView;
      break;
    case ReadMode::kAutoRead:
      lockBit = lock_bit::kAuto;
      break;
    case ReadMode::kSkip:
    case ReadMode::kSkipReadText:
      lockBit = lock_bit::kSkip;
      break;
    default:
      return true;
  }
  if (thread_.Current().waitKind == WaitKind::kButton || (state_.lockMask & lockBit) != 0) {
    return false;
  }
  return mode != ReadMode::kSkipReadText || PositionAlreadyRead();
}

void TNaxScript::DriveReadModes() {
  const TScriptRoutine& routine = thread_.Current();
  const WaitKind kind = routine.waitKind;
  switch (state_.readMode) {
    case ReadMode::kAutoRead: {
      if ((state_.lockMask & lock_bit::kAuto) != 0) {
        ClearReadMode();
        break;
      }
      const bool waitsForClick = kind == WaitKind::kClick || kind == WaitKind::kMessagePage;
      const bool voice = collaborators_.sound->VoicePlaying();
      if (autoReadDelay_ <= 0 && waitsForClick && routine.waitTimer <= 0 && !voice) {
        Click(kNoPosition, kNoPosition, true);
      }
      break;
    }
    case ReadMode::kSkip:
    case ReadMode::kSkipReadText:
      if ((state_.lockMask & lock_bit::kSkip) != 0) {
        ClearReadMode();
      } else if (kind >= WaitKind::kWait) {
        Click(kNoPosition, kNoPosition, true);
      }
      break;
    default:
      break;
  }
  if (debugRun_.active) {
    Click(kNoPosition, kNoPosition, true);
    framesUnlimited_ = true;
  }
}

void TNaxScript::LineEntered(std::string_view fileAndLabel, int32_t offset) {
  TLabelLog& log = *collaborators_.readLog;
  // While recording is stopped, text is still told apart as read or not.
  const bool unread =
      log.Stopped() ? offset > log.Value(fileAndLabel) : log.Set(fileAndLabel, offset, false);
  if (unread && state_.readMode == ReadMode::kSkipReadText) ClearReadMode();
}

// The log holds the furthest offset read under each label. When the current label cannot
// tell (none, or raw), the innermost routine called from a usable label is asked.
bool TNaxScript::PositionAlreadyRead() const {
  const TLabelLog* log = collaborators_.readLog;
  auto readBeyond = [&](std::string_view labelName, int32_t offset) -> std::optional<bool> {
    if (labelName.empty()) return std::nullopt;
    const LabelEntry* label = reader_.FindLabel(labelName);
    if (!label || label->raw) return std::nullopt;
    return log->Value(label->file + label->name) > offset;
  };
  if (auto read = readBeyond(reader_.CurrentLabelName(), reader_.LineInLabel())) return *read;
  for (size_t i = thread_.Count(); i-- > 0;) {
    const ScriptPosition& at = thread_.At(i)->Base().position;
    if (auto read = readBeyond(at.label, at.offset)) return *read;
  }
  return false;
}

}  // namespace nax
