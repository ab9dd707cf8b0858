// The files scripts name outside the game data: what "misc", "list" and "dlgs" read, write
// and choose. Script paths are CP932 with "\" separators; an absolute one names the disk,
// and is taken by its relative name when it lies in the game folder or the writable root.
// Relative names read from the writable root, then the game folder, and write to the
// writable root. A write lands nowhere else but the file the player picked in the last save
// chooser: a script cannot write over the player's files on its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {
class FileSystem;
}

namespace nax {

class ScriptFiles {
 public:
  explicit ScriptFiles(platform::FileSystem& files) : files_(files) {}

  const std::filesystem::path& WritableRoot() const;
  // The game folder as scripts see it: absolute, "\" separators, a "\" at the end.
  std::string GameFolderText() const;
  // A disk path in that form (a folder gets no "\" at the end).
  static std::string ScriptPathText(const std::filesystem::path& path);
  // The disk form of a script path: "/" for every single-byte "\".
  static std::string DiskForm(std::string_view scriptPath);
  // The disk path of a script path: relative ones lie in the game folder.
  std::filesystem::path DiskPath(std::string_view scriptPath) const;

  bool Exists(std::string_view scriptPath) const;
  // False when the write is not allowed or fails; the old file is then whole.
  bool Write(std::string_view scriptPath, std::span<const uint8_t> bytes);

  // The file the player picked in a save chooser: the one outside file writes may reach.
  void SetPicked(std::filesystem::path path) { picked_ = std::move(path); }

 private:
  // The relative name (game folder or writable root) of a script path, or nothing for an
  // absolute path outside both.
  std::optional<std::string> RelativeName(std::string_view scriptPath) const;
  bool IsPicked(std::string_view scriptPath) const;
  // The name under the writable root a write goes to, or nothing.
  std::optional<std::string> WrittenName(std::string_view scriptPath) const;

  platform::FileSystem& files_;
  std::filesystem::path picked_;
};

}  // namespace nax
