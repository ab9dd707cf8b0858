/*
 * Gives the fixed-size record of the settings an interpreter keeps per saved game, and moves it to
 * and from a stream. Sync walks the fields in one fixed order through a Serializer that either
 * writes or reads, so the same code defines both directions; Save and Load go through SaveRecord
 * and LoadRecord. SyncSettings carries the command-settings block as raw bytes and then lays the
 * named settings over their own bytes. Load reads into a fresh record and replaces this one only
 * once the stream is long enough.
 */
#include "script/interpreter_state.h"

#include "data/serializer.h"

namespace nax {
namespace {

constexpr size_t kSaveNameField = 64;
constexpr size_t kNameField = 128;
// The named settings lie one after another from this offset of the command settings.
constexpr size_t kNamedSettingsAt = 1;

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

void ScriptStateRecord::Save(MemoryStream& stream) const { SaveRecord(*this, stream); }

bool ScriptStateRecord::Load(MemoryStream& stream) {
  // A short stream is refused before anything is read, so the record keeps its old values.
  if (stream.Remaining() < kSize) return false;
  ScriptStateRecord record;
  LoadRecord(record, stream);
  *this = std::move(record);
  return true;
}

void ScriptStateRecord::Sync(Serializer& s) {
  s.I32(runningTime);
  s.I32(lockMask);
  s.I32(customLockMask);
  s.I32(customCheckMask);
  s.Byte(readMode);
  s.I32(pieceBudget);
  for (std::string& name : saveNames) s.ShortString(name, kSaveNameField);
  s.I32(selectionMask);
  s.I32(outputMask);
  for (std::string& file : layoutFiles) s.ShortString(file, kNameField);
  s.ShortString(sceneReturnLabel, kNameField);
  SyncSettings(s);
}

// The block is carried whole, then the named settings are synced over their own bytes.
void ScriptStateRecord::SyncSettings(Serializer& s) {
  const size_t start = s.Position();
  s.Bytes(settings);
  // When writing, the named fields overwrite their bytes inside the block just written; when
  // reading, the block is first copied whole into settings and the named fields are then read from
  // those same bytes.
  s.SeekTo(start + kNamedSettingsAt);
  s.Bool(cursorShown);
  s.I32(cursorHideDelay);
  s.I32(navigationWeightA);
  s.I32(navigationWeightB);
  s.Bool(sharedObjects);
  // The seek puts the position after all kSettingsSize bytes, however many the named fields used.
  s.SeekTo(start + kSettingsSize);
}

}  // namespace nax
