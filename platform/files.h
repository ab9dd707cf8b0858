// The one door to the disk. Engine code names files as the game does: CP932, "\" (or "/")
// separators, relative to the game folder. This maps them onto the real folder tree,
// case-insensitively, and keeps everything the engine writes under one writable root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {

class FileSystem {
 public:
  // `gameFolder` holds GameData/. The writable root is `writeRoot` when given, else the
  // game folder when it is writable, else $XDG_DATA_HOME/nax/<folder name>-<8 hex digits
  // of a hash of its full path>/ (~/.local/share when XDG_DATA_HOME is unset).
  // Returns null and sets `error` when the game folder does not exist.
  static std::unique_ptr<FileSystem> Open(const std::filesystem::path& gameFolder,
                                          const std::optional<std::filesystem::path>& writeRoot,
                                          std::string* error);
  virtual ~FileSystem() = default;

  virtual const std::filesystem::path& GameFolder() const = 0;
  virtual const std::filesystem::path& WritableRoot() const = 0;

  // ---- Game data (read-only, under the game folder) ----
  // Each component of `name` is matched against the folder's entries: first converted to
  // UTF-8 (an entry stored as raw CP932 bytes matches too), ASCII letters compared
  // ignoring case; exact bytes win, then the first entry in sorted order. Absolute names
  // and names with a ".." component never resolve, nor do names whose real path (symbolic
  // links followed) leaves the root they are looked up under: the game folder for game
  // data, the writable root for what the engine writes and removes. Listings are cached
  // per folder and revalidated by the folder's modification time.
  virtual std::optional<std::filesystem::path> Resolve(std::string_view name) const = 0;
  virtual bool FileExists(std::string_view name) const = 0;
  virtual bool FolderExists(std::string_view name) const = 0;
  virtual std::optional<std::vector<uint8_t>> ReadFile(std::string_view name) const = 0;
  // Entry names of a folder in CP932, sorted; empty when the folder does not resolve.
  virtual std::vector<std::string> ListFolder(std::string_view name) const = 0;

  // ---- What the engine writes (saves, settings, logs), under the writable root ----
  // Reads look in the writable root first and fall back to the game folder, so files the
  // game ships are seen until the engine writes its own.
  virtual bool WrittenFileExists(std::string_view name) const = 0;
  virtual std::optional<std::vector<uint8_t>> ReadWrittenFile(std::string_view name) const = 0;
  // Temporary file, fsync, rename over the old one: a failure leaves the old file whole.
  // Parent folders are created. A write reuses an existing entry whatever its case.
  virtual bool WriteFileAtomically(std::string_view name, std::span<const uint8_t> bytes) = 0;
  virtual bool AppendToFile(std::string_view name, std::span<const uint8_t> bytes) = 0;
  virtual bool RemoveFile(std::string_view name) = 0;
  virtual bool CreateFolder(std::string_view name) = 0;
  virtual std::vector<std::string> ListWrittenFolder(std::string_view name) const = 0;

  // ---- Outside the game folder (dropped files, explicit imports) ----
  // `path` is an absolute disk path in CP932, or a game name relative to the game folder
  // (mapped as game data, never above the folder). Only regular files of at most
  // kMaxOutsideFileBytes count; an existence test reads nothing.
  static constexpr uint64_t kMaxOutsideFileBytes = uint64_t{256} << 20;
  virtual bool OutsideFileExists(std::string_view path) const = 0;
  virtual std::optional<std::vector<uint8_t>> ReadOutsideFile(std::string_view path) const = 0;
  // The game-relative CP932 name ("\" separators) of an absolute CP932 disk path that lies
  // inside the game folder, or nothing.
  virtual std::optional<std::string> GameRelativeName(std::string_view path) const = 0;
  // The same for the writable root.
  virtual std::optional<std::string> WrittenRelativeName(std::string_view path) const = 0;
};

}  // namespace nax::platform
