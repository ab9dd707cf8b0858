// Where game data comes from: names normalised to the engine's form, looked up in the
// sixteen numbered data folders of the data root and of an alternate root on a mounted
// optical disc (the higher number wins), then in the virtual files the controller serves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/cdrom_drives.h"
#include "data/memory_stream.h"
#include "platform/files.h"

namespace nax {

inline constexpr int kDataFolderCount = 16;

// "/" becomes "\", leading separators go, a doubled "\" collapses (a doubled "/" gives two
// backslashes), and "x\.." pairs fold away; a leading ".." stays. Shift-JIS pairs are never
// split. All names here are CP932.
std::string NormalizeDataName(std::string_view name);

class DataLookup {
 public:
  // `mountsFile` is the table of mounted file systems, replaceable for tests.
  explicit DataLookup(platform::FileSystem& files,
                      std::string_view mountsFile = kDefaultMountsFile);
  DataLookup(const DataLookup&) = delete;
  DataLookup& operator=(const DataLookup&) = delete;

  // Looks for data folders 0-15 under `rootFolder` (game-relative, "GameData\") and, when
  // `discFolder` is not empty, under that folder on a mounted disc. True if any was found.
  bool FindDataRoots(std::string_view rootFolder, std::string_view discFolder);
  void ResetDataRoots();
  // False for `number` outside 0-15.
  bool DataFolderExists(int number) const;

  // The normalised name when the file exists beside the game, in a data folder or as a
  // virtual file the exists hook accepts; else empty. A name that still climbs out of the
  // game folder ("..") or is absolute is never found on disk; only the hooks may take it.
  std::string ResolveGameData(std::string_view name) const;
  // The whole file, positioned at its start, or null. Data folders first (15 down to 0,
  // data root before disc); then, never for a ".s" script, the load hook, or a file beside
  // the game while the load hook is unset.
  std::unique_ptr<MemoryStream> LoadGameData(std::string_view name) const;
  // For a file given by its CP932 disk path (absolute, or relative to the game folder):
  // the name relative to the data folder of the data root that holds it, or empty.
  std::string DataRelativeName(std::string_view path) const;

  // Game-relative data root with its trailing "\", or empty.
  const std::string& DataRoot() const { return dataRoot_; }
  // The disc's mount point (CP932) followed by "/" and the disc folder, or empty.
  const std::string& AlternateRoot() const { return alternateRoot_; }

  // Set by the engine controller once it exists; both receive the normalised name.
  std::function<bool(const std::string& name)> OnDataExists;
  std::function<std::unique_ptr<MemoryStream>(const std::string& name)> OnDataLoad;

 private:
  bool RootHoldsFolder(int number) const;
  bool DiscHoldsFolder(int number) const;
  bool FindFolderOnDisc(const std::string& discFolder, int number);
  // The file system whose data folder `number` holds `name` (data root first, then disc),
  // with the name there in `path`; null when neither holds it.
  const platform::FileSystem* FindInDataFolder(int number, const std::string& name,
                                               std::string& path) const;

  platform::FileSystem& files_;
  std::string mountsFile_;
  std::string dataRoot_;
  std::string alternateRoot_;
  std::unique_ptr<platform::FileSystem> disc_;  // the disc holding the alternate root
  std::string discFolder_;                      // with its trailing "\"
};

}  // namespace nax
