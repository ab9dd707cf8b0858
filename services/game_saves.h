// The save operations of the game interpreter: saving and loading a game, the system data,
// and what the save folder holds. Whichever interpreter asks, they act on the game
// interpreter. Files are named as scripts name them, plain file names inside "SaveData";
// anything else reads as missing and is never written or deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/save_data.h"

namespace nax {

namespace platform {
class Clock;
class FileSystem;
}  // namespace platform

class SystemDialogs;
class MessageTable;
class TLabelLog;
class TNaxLogData;
class TNaxScript;

struct GameSaveServices {
  platform::FileSystem& files;
  SystemDialogs& dialogs;
  const MessageTable& messages;
  platform::Clock& clock;
  TNaxLogData& backlog;
  TLabelLog& readLog;
  TLabelLog& fileLog;
  uint32_t codeKey = 0;
  int thumbWidth = 0;  // outside 1 … 4096: no thumbnail
  int thumbHeight = 0;
};

class TNaxGameSaves {
 public:
  static constexpr std::string_view kSystemDataFile = "SystemData.dat";
  static constexpr std::string_view kSystemDataBackup = "SystemData.dat.bak";
  static constexpr int kMaxThumbSide = 4096;

  TNaxGameSaves(TNaxScript& game, const GameSaveServices& services)
      : game_(game), services_(services) {}

  // Writes the system data and its backup, then the game; a failed write shows the
  // "WriteSaveFileError" box (unless its text is empty) and is false.
  bool SaveGame(std::string_view name, bool pack);
  // False silently when the file is missing. A file that does not read, or whose state
  // does not load, shows "ReadSaveFileError" and is false with the game as it was.
  bool LoadGame(std::string_view name);
  // Failures go to standard error.
  bool SaveSystemData(std::string_view name);
  // The shared store and both label logs change only when the whole file loads.
  bool LoadSystemData(std::string_view name);
  // The system data of the last run: the file, else its backup.
  void LoadSystemDataAtStart();

  bool Exists(std::string_view name) const;
  bool Delete(std::string_view name);
  // The header of a file that reads as a save file.
  std::optional<SaveHeader> ReadHeader(std::string_view name) const;
  // The quick save file to write next among "QuickSaveData0.svd" … of `count` slots: the
  // first missing one, else the oldest that reads (the lower slot on a tie); empty when
  // none is missing and none reads.
  std::string NextQuickSaveFile(int count) const;
  // The thumbnail bitmap file of a save file, when it has one.
  std::optional<std::vector<uint8_t>> ReadThumbnail(std::string_view name) const;

  TNaxScript& Game() { return game_; }

  // The file's game-relative name in the save folder, or nothing for a name that is not a
  // plain file name.
  static std::optional<std::string> SavePath(std::string_view name);

 private:
  bool ReadSaveFile(std::string_view name, TNaxSaveData& save, bool thumbnail, bool payload) const;
  bool WriteSaveFile(std::string_view name, bool pack);
  // The system data file of the state as it is; empty when it cannot be built.
  std::vector<uint8_t> BuildSystemData();
  bool WriteSystemData(std::string_view name, const std::vector<uint8_t>& file);

  TNaxScript& game_;
  GameSaveServices services_;
};

}  // namespace nax
