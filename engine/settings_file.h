// The player's settings on disk: reading them from the game's defaults
// ("System\etc\Config.txt") and from the player's "GameData\System\config.txt", and
// writing them back so that the player's comments and unknown lines survive.
#pragma once

#include <string_view>

#include "engine/system_data.h"

namespace nax::platform {
class FileSystem;
}

namespace nax {

inline constexpr std::string_view kDefaultSettingsFile = "System\\etc\\Config.txt";
inline constexpr std::string_view kPlayerSettingsFile = "GameData\\System\\config.txt";

// Sets every player setting of `record` from the file's text; a missing key or an
// unreadable value gives the key's missing-key default, which differs from the built-in
// one for Font[i].AA (1), MessageSpeed (20) and AutoPlayClickTime (3000).
void ReadSettings(TSystemData& record, std::string_view fileText);

// ReadSettings from a file the engine writes (the writable root first, then the game
// folder). A missing or unreadable file leaves the record as it is; false then.
bool LoadSettingsFile(TSystemData& record, const platform::FileSystem& files,
                      std::string_view path);

// Writes the record's player settings to `path` in the writable root: the file's own lines
// are kept, each setting replaces its line in place or is appended, and the previous file
// is kept as `path` + ".bak". Both are written atomically, so a failed write never loses
// the player's settings. False when the settings could not be written.
bool SaveSettingsFile(const TSystemData& record, platform::FileSystem& files,
                      std::string_view path);

}  // namespace nax
