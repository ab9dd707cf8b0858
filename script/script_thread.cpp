#include "script/script_thread.h"

#include "text/sjis.h"

namespace nax {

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

void TScriptBlockBase::Save(MemoryStream& stream) const {
  stream.WriteString16(position.file);
  stream.WriteU8(static_cast<uint8_t>(kind));
  stream.WriteString16(position.label);
  stream.WriteI32(position.offset);
  stream.WriteI32(position.column);
}

bool TScriptBlockBase::Load(MemoryStream& stream) {
  uint8_t kindByte = 0;
  const bool read = stream.ReadString16(position.file) && stream.ReadU8(kindByte) &&
                    stream.ReadString16(position.label) && stream.ReadI32(position.offset) &&
                    stream.ReadI32(position.column);
  kind = static_cast<BlockKind>(kindByte);
  return read;
}

void TScriptBlockBase::Clear() {
  position = {};
  kind = BlockKind::kNone;
}

void TScriptBlock::Save(MemoryStream& stream) const {
  TScriptBlockBase::Save(stream);
  for (const std::string& value : values) stream.WriteString16(value);
}

bool TScriptBlock::Load(MemoryStream& stream) {
  if (!TScriptBlockBase::Load(stream)) return false;
  for (std::string& value : values) {
    if (!stream.ReadString16(value)) return false;
  }
  return true;
}

void TScriptBlock::Clear() {
  TScriptBlockBase::Clear();
  values = {};
}

// ---- Routines ----

int TScriptRoutineBase::TopmostBlockOf(BlockKind kind) const {
  for (size_t i = Count(); i-- > 0;) {
    if (At(i)->kind == kind) return static_cast<int>(i);
  }
  return -1;
}

bool TScriptRoutineBase::Skipping() const {
  for (const auto& block : Children()) {
    if (!IsExecutingKind(block->kind)) return true;
  }
  return false;
}

void TScriptRoutine::Save(MemoryStream& stream) const {
  TScriptRoutineBase::Save(stream);
  for (const std::string& name : objects) stream.WriteString16(name);
  stream.WriteU8(static_cast<uint8_t>(waitKind));
  stream.WriteI32(waitTimer);
  stream.WriteI32(catchUp);
  stream.WriteString16(jumpLabel);
  stream.WriteI32(soundChannel);
  stream.WriteString16(stopLabel);
  stream.WriteString16(handlerData);
}

bool TScriptRoutine::Load(MemoryStream& stream) {
  if (!TScriptRoutineBase::Load(stream) || Count() == 0 || Base().kind != BlockKind::kSub) {
    return false;
  }
  for (std::string& name : objects) {
    if (!stream.ReadString16(name)) return false;
  }
  uint8_t kind = 0;
  const bool read = stream.ReadU8(kind) && stream.ReadI32(waitTimer) && stream.ReadI32(catchUp) &&
                    stream.ReadString16(jumpLabel) && stream.ReadI32(soundChannel) &&
                    stream.ReadString16(stopLabel) && stream.ReadString16(handlerData);
  waitKind = static_cast<WaitKind>(kind);
  return read;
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
  AddNew().AddNew().kind = BlockKind::kSub;
}

bool TScriptThread::Load(MemoryStream& stream) {
  if (TScriptThreadBase::Load(stream) && Count() > 0) return true;
  Restart();
  return false;
}

}  // namespace nax
