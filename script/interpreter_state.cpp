#include "script/interpreter_state.h"

#include "data/memory_stream.h"

namespace nax {
namespace {

constexpr size_t kSaveNameField = 64;
constexpr size_t kNameField = 128;
// Offsets of the named settings within the command settings (the record's offset 925).
constexpr size_t kCursorShownAt = 1;
constexpr size_t kHideDelayAt = 2;
constexpr size_t kWeightAAt = 6;
constexpr size_t kWeightBAt = 10;
constexpr size_t kSharedObjectsAt = 14;

void PutI32(std::array<uint8_t, ScriptStateRecord::kSettingsSize>& bytes, size_t at,
            int32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
}

int32_t GetI32(const std::array<uint8_t, ScriptStateRecord::kSettingsSize>& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return static_cast<int32_t>(value);
}

}  // namespace

ScriptStateRecord ScriptStateRecord::AfterReset() {
  ScriptStateRecord record;
  record.pieceBudget = kDefaultPieceBudget;
  record.lockMask = kAllLocked;
  record.customLockMask = kAllLocked;
  record.selectionMask = kAllLocked;
  record.outputMask = kAllLocked;
  record.cursorShown = true;
  record.cursorHideDelay = 10000;
  return record;
}

void ScriptStateRecord::Save(MemoryStream& stream) const {
  stream.WriteI32(runningTime);
  stream.WriteI32(lockMask);
  stream.WriteI32(customLockMask);
  stream.WriteI32(customCheckMask);
  stream.WriteU8(static_cast<uint8_t>(readMode));
  stream.WriteI32(pieceBudget);
  for (const std::string& name : saveNames) stream.WriteShortString(name, kSaveNameField);
  stream.WriteI32(selectionMask);
  stream.WriteI32(outputMask);
  for (const std::string& file : layoutFiles) stream.WriteShortString(file, kNameField);
  stream.WriteShortString(sceneReturnLabel, kNameField);
  std::array<uint8_t, kSettingsSize> bytes = settings;
  bytes[kCursorShownAt] = cursorShown ? 1 : 0;
  PutI32(bytes, kHideDelayAt, cursorHideDelay);
  PutI32(bytes, kWeightAAt, navigationWeightA);
  PutI32(bytes, kWeightBAt, navigationWeightB);
  bytes[kSharedObjectsAt] = sharedObjects ? 1 : 0;
  stream.Write(bytes);
}

bool ScriptStateRecord::Load(MemoryStream& stream) {
  if (stream.Remaining() < kSize) return false;
  ScriptStateRecord record;
  uint8_t mode = 0;
  stream.ReadI32(record.runningTime);
  stream.ReadI32(record.lockMask);
  stream.ReadI32(record.customLockMask);
  stream.ReadI32(record.customCheckMask);
  stream.ReadU8(mode);
  record.readMode = static_cast<ReadMode>(mode);
  stream.ReadI32(record.pieceBudget);
  for (std::string& name : record.saveNames) stream.ReadShortString(name, kSaveNameField);
  stream.ReadI32(record.selectionMask);
  stream.ReadI32(record.outputMask);
  for (std::string& file : record.layoutFiles) stream.ReadShortString(file, kNameField);
  stream.ReadShortString(record.sceneReturnLabel, kNameField);
  stream.Read(record.settings.data(), kSettingsSize);
  record.cursorShown = record.settings[kCursorShownAt] != 0;
  record.cursorHideDelay = GetI32(record.settings, kHideDelayAt);
  record.navigationWeightA = GetI32(record.settings, kWeightAAt);
  record.navigationWeightB = GetI32(record.settings, kWeightBAt);
  record.sharedObjects = record.settings[kSharedObjectsAt] != 0;
  *this = std::move(record);
  return true;
}

}  // namespace nax
