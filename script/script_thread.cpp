/*
 * Implements the block and routine save and clear steps, searches from the top of each stack and
 * the thread restart. The constructor and a failed load both call the restart, so a thread is
 * never left without a routine and its base block.
 */
#include "script/script_thread.h"

#include "text/sjis.h"

namespace nax {

// The seven kinds that make a routine skip are the skip kinds opened while skipping and the branch
// or loop states that do not run. kNone, the Then kinds and kSub all execute.
bool IsExecutingKind(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIfSkip:
    case BlockKind::kIfElse:
    case BlockKind::kForSkip:
    case BlockKind::kForBreak:
    case BlockKind::kForContinue:
    case BlockKind::kCaseSkip:
    case BlockKind::kCaseElse:
      return false;
    default:
      return true;
  }
}

// ---- Blocks ----

void TScriptBlockBase::Sync(Serializer& s) {
  s.String16(position.file);
  s.Byte(kind);
  s.String16(position.label);
  s.I32(position.offset);
  s.I32(position.column);
}

void TScriptBlockBase::Clear() {
  position = {};
  kind = BlockKind::kNone;
}

void TScriptBlock::Sync(Serializer& s) {
  TScriptBlockBase::Sync(s);
  for (std::string& value : values) s.String16(value);
}

void TScriptBlock::Clear() {
  TScriptBlockBase::Clear();
  values = {};
}

// ---- Routines ----

int TScriptRoutineBase::TopmostBlockOf(BlockKind kind) const {
  // Counts down from Count(), so the topmost match wins. The test i-- > 0 stops after index 0
  // without the unsigned index wrapping.
  for (size_t i = Count(); i-- > 0;) {
    if (At(i)->kind == kind) return static_cast<int>(i);
  }
  return -1;
}

bool TScriptRoutineBase::Skipping() const {
  for (const auto& block : Children()) {
    // One non-executing block anywhere in the stack skips the whole routine, whatever kinds lie
    // above it.
    if (!IsExecutingKind(block->kind)) return true;
  }
  return false;
}

void TScriptRoutine::Sync(Serializer& s) {
  TScriptRoutineBase::Sync(s);
  // Checked after the blocks load and before the routine fields, so a routine without its base
  // block fails the read.
  if (s.IsReading()) s.Check(Count() > 0 && Base().kind == BlockKind::kSub);
  for (std::string& name : objects) s.String16(name);
  s.Byte(waitKind);
  s.I32(waitTimer);
  s.I32(catchUp);
  s.String16(jumpLabel);
  s.I32(soundChannel);
  s.String16(stopLabel);
  s.String16(handlerData);
}

void TScriptRoutine::Clear() {
  TScriptRoutineBase::Clear();
  objects = {};
  waitKind = WaitKind::kRunning;
  waitTimer = 0;
  catchUp = 0;
  jumpLabel.clear();
  soundChannel = 0;
  stopLabel.clear();
  handlerData.clear();
}

// ---- Threads ----

int TScriptThreadBase::TopmostRoutineLabelled(std::string_view label) const {
  for (size_t i = Count(); i-- > 0;) {
    if (text::EqualsIgnoringCase(At(i)->Base().position.label, label)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TScriptThread::Restart() {
  Clear();
  // Adds the first routine, then its base block inside it.
  AddNew().AddNew().kind = BlockKind::kSub;
}

bool TScriptThread::Load(MemoryStream& stream) {
  if (LoadRecord(*this, stream) && Count() > 0) return true;
  Restart();
  return false;
}

}  // namespace nax
