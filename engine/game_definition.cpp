/*
 * Fills record.game from the game definition text by walking three tables that pair a key with a
 * member pointer into GameDefinition. Each field is read with the matching NameValueFile accessor,
 * using a default-constructed GameDefinition's field as the fallback. The scrambling key and the
 * screen sides are then clamped, and the numbered plug-in entries are split.
 */
#include "engine/game_definition.h"

#include <algorithm>
#include <string>

#include "engine/name_value_file.h"

namespace nax {
namespace {

// One table row: the key as spelt in the file and the GameDefinition field it sets, so the read
// loops need no per-key code.
template <typename T>
struct Key {
  std::string_view name;
  T GameDefinition::*field;
};

constexpr Key<int32_t> kIntegerKeys[] = {
    {"ScreenWidth", &GameDefinition::screenWidth},
    {"ScreenHeight", &GameDefinition::screenHeight},
    {"CodeKey", &GameDefinition::codeKey},
    {"MinimizeSystemStop", &GameDefinition::minimizeSystemStop},
    {"ThumWidth", &GameDefinition::thumWidth},
    {"ThumHeight", &GameDefinition::thumHeight},
    {"QuickSaveCount", &GameDefinition::quickSaveCount},
    {"MulSEVolume", &GameDefinition::mulSEVolume},
    {"MulBGMVolume", &GameDefinition::mulBGMVolume},
    {"MulVOICEVolume", &GameDefinition::mulVOICEVolume},
};

constexpr Key<bool> kBooleanKeys[] = {
    {"ConfigStartupSkip", &GameDefinition::configStartupSkip},
    {"ConfigSoundTab", &GameDefinition::configSoundTab},
    {"ConfigGamePadTab", &GameDefinition::configGamePadTab},
    {"ConfigSpecTab", &GameDefinition::configSpecTab},
    {"ConfigOptionTab", &GameDefinition::configOptionTab},
    {"ConfigMovie", &GameDefinition::configMovie},
    {"ConfigCRC", &GameDefinition::configCRC},
    {"ConfigSurfaceMemory", &GameDefinition::configSurfaceMemory},
    {"ConfigForceWindowMode", &GameDefinition::configForceWindowMode},
};

constexpr Key<std::string> kTextKeys[] = {
    {"GameTitle", &GameDefinition::gameTitle},
    {"FormCaption", &GameDefinition::formCaption},
    {"CDMountPath", &GameDefinition::cdMountPath},
    {"FormCloseEventLabel", &GameDefinition::formCloseEventLabel},
};

// The scrambling of save and system data uses 24 bits of the key.
constexpr int32_t kCodeKeyMask = 0xFFFFFF;

// "file, parameter" with every space removed, split at the first comma.
PluginSlot ReadPluginSlot(std::string value) {
  // Removing spaces first means " a.dll , x " yields "a.dll" and "x". A value with no comma is all
  // file with an empty parameter, and an empty value gives two empty parts.
  std::erase(value, ' ');
  size_t comma = value.find(',');
  if (comma == std::string::npos) return {value, ""};
  return {value.substr(0, comma), value.substr(comma + 1)};
}

// A side of 0 or less would give an empty screen: it takes the default.
int32_t ScreenSide(int32_t side, int32_t fallback) {
  if (side <= 0) return fallback;
  // For example, 5000 becomes kLargestScreenSide (4096), while 0 or -1 gives the fallback.
  return std::min(side, kLargestScreenSide);
}

}  // namespace

void ReadGameDefinition(TSystemData& record, std::string_view fileText) {
  const GameDefinition defaults;
  NameValueFile file(fileText);
  GameDefinition& game = record.game;
  for (const auto& key : kIntegerKeys)
    game.*key.field = file.Integer(key.name, defaults.*key.field);
  for (const auto& key : kBooleanKeys)
    game.*key.field = file.Boolean(key.name, defaults.*key.field);
  for (const auto& key : kTextKeys) game.*key.field = file.Value(key.name);
  // Masking after the read keeps only the low 24 bits, even of a negative or hexadecimal key, so
  // "$FFFFFFFF" (-1) becomes 0xFFFFFF.
  game.codeKey &= kCodeKeyMask;
  game.screenWidth = ScreenSide(game.screenWidth, defaults.screenWidth);
  game.screenHeight = ScreenSide(game.screenHeight, defaults.screenHeight);
  for (int i = 0; i < kPluginSlotCount; ++i) {
    game.dllObjects[i] = ReadPluginSlot(file.Value("DLLObject[" + std::to_string(i) + "]"));
  }
}

}  // namespace nax
