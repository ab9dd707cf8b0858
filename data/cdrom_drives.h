// Optical discs on this machine: the mounted iso9660 and udf file systems, in the order the
// mount table lists them, searched for a game's folder (the alternate data root).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace nax {

inline constexpr std::string_view kDefaultMountsFile = "/proc/mounts";

// The files of the first optical disc that holds the folder `folder` (a game-style relative
// CP932 name, matched as names in the game folder are), opened read-only at its mount point
// (its GameFolder); null when no disc holds it or the mount table cannot be read.
std::unique_ptr<platform::FileSystem> OpenDiscHoldingFolder(
    const platform::FileSystem& files, std::string_view folder,
    std::string_view mountsFile = kDefaultMountsFile);

// The same as a CP932 text: the mount point, "/" and `folder`; empty when no disc holds it.
std::string FindFolderOnCdromDrives(const platform::FileSystem& files, std::string_view folder,
                                    std::string_view mountsFile = kDefaultMountsFile);

}  // namespace nax
