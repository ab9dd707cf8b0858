// The engine-wide settings record: the game definition, the player's settings and the font
// and voice lists every subsystem reads. The controller owns one live record and one that
// holds the game's default settings for the reset buttons; the member initialisers are the
// values before any file is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nax {

inline constexpr int kPluginSlotCount = 16;
inline constexpr int kFontSlotCount = 8;
inline constexpr int kActorCount = 32;

// A script object plug-in to load: the "DLLObject[i]" value split at its comma.
struct PluginSlot {
  std::string file;
  std::string parameter;
  bool operator==(const PluginSlot&) const = default;
};

// What "System\etc\Game.dat" says (CP932 texts).
struct GameDefinition {
  int32_t screenWidth = 800;
  int32_t screenHeight = 600;
  std::string gameTitle = "UnTitled";
  std::string formCaption;
  int32_t codeKey = 52846;
  std::string cdMountPath;
  std::string formCloseEventLabel;
  int32_t minimizeSystemStop = 0;
  int32_t thumWidth = 128;
  int32_t thumHeight = 96;
  int32_t quickSaveCount = 8;
  bool configStartupSkip = false;
  bool configSoundTab = true;
  bool configGamePadTab = true;
  bool configSpecTab = true;
  bool configOptionTab = true;
  bool configMovie = true;
  bool configCRC = true;
  bool configSurfaceMemory = true;
  bool configForceWindowMode = false;
  int32_t mulSEVolume = 256;
  int32_t mulBGMVolume = 256;
  int32_t mulVOICEVolume = 256;
  std::array<PluginSlot, kPluginSlotCount> dllObjects;
};

// One engine font's settings: "Font[i].Name", ".Style", ".AA", ".StyleColor".
struct FontSetting {
  std::string name;        // empty: none chosen
  int32_t style = 0;       // effect bits
  int32_t aa = 0;          // anti-aliasing level
  int32_t styleColor = 0;  // effect colour, 0xRRGGBB
  bool operator==(const FontSetting&) const = default;
};

// The player's settings: "GameData\System\config.txt" over the game's "System\etc\Config.txt".
struct PlayerSettings {
  int32_t fullScreen = 0;
  int32_t surfaceMemory = 0;
  int32_t colorMode = 1;
  int32_t useGamePad = 0;
  int32_t fpsLimit = 40;
  int32_t streamLength = 131072;
  int32_t interlace = 0;
  int32_t cacheSize = 0;
  int32_t movieDecoder = 1;
  int32_t crcCheck = 1;
  int32_t taskTrayMode = 0;
  int32_t forceDirectSoundMode = 0;
  std::array<FontSetting, kFontSlotCount> fonts;
  int32_t bgmVolume = 255;
  int32_t voiceVolume = 255;
  int32_t seVolume = 255;
  int32_t bgmMute = 0;
  int32_t voiceMute = 0;
  int32_t seMute = 0;
  int32_t messageSpeed = 10;
  int32_t messageAlpha = 255;
  int32_t autoPlayWaitTime = 100;
  int32_t autoPlayClickTime = 2000;
  std::array<int32_t, kActorCount> actorVolume = FilledWith(255);
  std::array<int32_t, kActorCount> actorMute = FilledWith(0);

  bool operator==(const PlayerSettings&) const = default;

 private:
  static constexpr std::array<int32_t, kActorCount> FilledWith(int32_t value) {
    std::array<int32_t, kActorCount> values{};
    values.fill(value);
    return values;
  }
};

// Where a face of a font slot's list comes from.
enum class FontOrigin {
  kSystem,    // an installed family
  kGameData,  // a bitmap face "system\font\<name>.of" of the game
};

struct FontListEntry {
  std::string name;  // CP932
  FontOrigin origin;
  bool operator==(const FontListEntry&) const = default;
};

using FontList = std::vector<FontListEntry>;

struct TSystemData {
  GameDefinition game;
  PlayerSettings settings;
  // The faces each engine font may choose from (an empty list allows the default face only).
  std::array<FontList, kFontSlotCount> fontLists;
  // The speaker names of each actor (CP932).
  std::array<std::vector<std::string>, kActorCount> voiceLists;
};

}  // namespace nax
