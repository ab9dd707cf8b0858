// The player's own folders that games ask for by name: the desktop and the documents,
// music, videos and pictures folders of the XDG user folders.
#pragma once

#include <filesystem>

namespace nax::platform {

enum class UserFolder { kDesktop, kDocuments, kMusic, kVideos, kPictures };

// From $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset); a folder it does not name is
// $HOME/Desktop for the desktop and $HOME for the others. Empty without a home folder.
std::filesystem::path UserFolderPath(UserFolder folder);

}  // namespace nax::platform
