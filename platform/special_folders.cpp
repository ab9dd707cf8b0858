/*
 * Finds a user folder the XDG way. It reads the KEY="..." line of user-dirs.dirs in the config
 * folder, with $HOME expanded. Otherwise it falls back to ~/Desktop for the desktop and to the
 * home folder for the rest. HOME and XDG_CONFIG_HOME count only when they are absolute paths.
 */
#include "platform/special_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace nax::platform {
namespace {

namespace fs = std::filesystem;

std::string_view KeyOf(UserFolder folder) {
  switch (folder) {
    case UserFolder::kDesktop:
      return "XDG_DESKTOP_DIR";
    case UserFolder::kDocuments:
      return "XDG_DOCUMENTS_DIR";
    case UserFolder::kMusic:
      return "XDG_MUSIC_DIR";
    case UserFolder::kVideos:
      return "XDG_VIDEOS_DIR";
    case UserFolder::kPictures:
      return "XDG_PICTURES_DIR";
  }
  return {};
}

fs::path ConfigFolder(const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return config && *config == '/' ? fs::path(config) : home / ".config";
}

// The value of `KEY="..."` in user-dirs.dirs, "$HOME" expanded; empty when not there.
fs::path Configured(const fs::path& home, std::string_view key) {
  std::ifstream file(ConfigFolder(home) / "user-dirs.dirs");
  std::string line;
  while (std::getline(file, line)) {
    // The line needs room for =" and the closing quote after the key. A longer key that merely
    // starts with this one fails the =" test below.
    if (!line.starts_with(key) || line.size() < key.size() + 3) continue;
    std::string_view value = std::string_view(line).substr(key.size());
    if (!value.starts_with("=\"") || !value.ends_with('"')) continue;
    value = value.substr(2, value.size() - 3);
    // For example, "$HOME/Music" with home /home/u gives /home/u/Music. relative_path drops the
    // leading slash, so the join does not replace home.
    if (value.starts_with("$HOME")) return home / fs::path(value.substr(5)).relative_path();
    if (value.starts_with('/')) return fs::path(value);
  }
  return {};
}

}  // namespace

fs::path UserFolderPath(UserFolder folder) {
  const char* homeVariable = std::getenv("HOME");
  if (!homeVariable || *homeVariable != '/') return {};
  const fs::path home(homeVariable);
  fs::path configured = Configured(home, KeyOf(folder));
  if (!configured.empty()) return configured;
  return folder == UserFolder::kDesktop ? home / "Desktop" : home;
}

}  // namespace nax::platform
