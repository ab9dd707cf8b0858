// The settings an interpreter keeps with each saved game: running time, read mode, the
// lock and input masks, save names, layout files, the scene-return label and the command
// settings. Saved as one record of fixed size; bytes of the command settings that no
// command here names are carried through unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nax {

class MemoryStream;
class Serializer;

// Lock bits of the system functions (the _lk... system variables).
namespace lock_bit {
inline constexpr int32_t kScreen = 1;
inline constexpr int32_t kSave = 2;
inline constexpr int32_t kLoad = 4;
inline constexpr int32_t kConfig = 8;
inline constexpr int32_t kLog = 16;
inline constexpr int32_t kView = 32;
inline constexpr int32_t kAuto = 64;
inline constexpr int32_t kSkip = 128;
inline constexpr int32_t kJump = 256;
inline constexpr int32_t kMenu = 512;
inline constexpr int32_t kReset = 1024;
inline constexpr int32_t kMinimize = 2048;
}  // namespace lock_bit

enum class ReadMode : uint8_t {
  kNormal = 0,
  kWindowHidden = 1,
  kAutoRead = 2,
  kSkip = 3,
  kSkipReadText = 4,
};

struct ScriptStateRecord {
  static constexpr size_t kSize = 1199;
  static constexpr size_t kSettingsSize = 274;  // the command settings at the record's end
  static constexpr int32_t kAllLocked = 0x0FFFFFFF;
  static constexpr int32_t kDefaultPieceBudget = 2048;

  // The record right after a reset: zero but for the values a reset sets.
  static ScriptStateRecord AfterReset();

  void Save(MemoryStream& stream) const;
  // False (nothing changed) when the stream holds less than a record.
  bool Load(MemoryStream& stream);
  void Sync(Serializer& s);

  int32_t runningTime = 0;  // ms, at most 0x0FFFFFFF
  int32_t lockMask = 0;
  int32_t customLockMask = 0;
  int32_t customCheckMask = 0;
  ReadMode readMode = ReadMode::kNormal;
  int32_t pieceBudget = 0;
  std::array<std::string, 4> saveNames;  // up to 63 bytes each
  int32_t selectionMask = 0;
  int32_t outputMask = 0;
  std::array<std::string, 4> layoutFiles;  // backlog, load, menu, save; up to 127 bytes
  std::string sceneReturnLabel;            // up to 127 bytes
  // The named command settings.
  bool cursorShown = false;
  int32_t cursorHideDelay = 0;  // ms
  int32_t navigationWeightA = 0;
  int32_t navigationWeightB = 0;
  bool sharedObjects = false;  // object names resolved in the root interpreter
  // The command settings as stored; the named ones above are written over them.
  std::array<uint8_t, kSettingsSize> settings{};

 private:
  void SyncSettings(Serializer& s);
};

// What an interpreter keeps only for the session: a reset clears it, a load keeps it.
struct SessionState {
  std::string versionText;  // shown by the system report
  bool skipEnabled = false;
};

}  // namespace nax
