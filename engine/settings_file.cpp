/*
 * Reads and writes the player's settings file by describing every setting once in ForEachSetting,
 * which hands each key, missing-key default, spelling form and field reference to a visitor.
 * Reading visits the record's fields, and overload resolution on the field type picks the integer
 * or face reader; saving visits them read-only and picks the matching writer. Saving starts from
 * the file's present lines, so keys not listed here survive, and it first writes a .bak copy of
 * the previous file.
 */
#include "engine/settings_file.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/name_value_file.h"
#include "platform/files.h"

namespace nax {
namespace {

// How a setting is spelt in the file.
enum class Form {
  kFaceName,  // the name itself, "none" for no face
  kDecimal,
  kHexColour,      // "$" and at least 6 upper-case hexadecimal digits
  kUnlessDefault,  // decimal, and no line at all when it holds the missing-key default
};

// A table row: the file key, the PlayerSettings field, and the value read when the key is missing
// or not a number.
struct IntegerSetting {
  std::string_view key;
  int32_t PlayerSettings::*field;
  int32_t missingDefault;
};

constexpr IntegerSetting kDeviceSettings[] = {
    {"FullScreen", &PlayerSettings::fullScreen, 0},
    {"SurfaceMemory", &PlayerSettings::surfaceMemory, 0},
    {"ColorMode", &PlayerSettings::colorMode, 1},
    {"UseGamePad", &PlayerSettings::useGamePad, 0},
    {"FPSLimit", &PlayerSettings::fpsLimit, 40},
    {"StreamLength", &PlayerSettings::streamLength, 131072},
    {"Interlace", &PlayerSettings::interlace, 0},
    {"CacheSize", &PlayerSettings::cacheSize, 0},
    {"MovieDecoder", &PlayerSettings::movieDecoder, 1},
    {"CRCCheck", &PlayerSettings::crcCheck, 1},
    {"TaskTrayMode", &PlayerSettings::taskTrayMode, 0},
    {"ForceDirectSoundMode", &PlayerSettings::forceDirectSoundMode, 0},
};

constexpr IntegerSetting kPlaySettings[] = {
    {"BGMVolume", &PlayerSettings::bgmVolume, 255},
    {"VOICEVolume", &PlayerSettings::voiceVolume, 255},
    {"SEVolume", &PlayerSettings::seVolume, 255},
    {"BGMMute", &PlayerSettings::bgmMute, 0},
    {"VOICEMute", &PlayerSettings::voiceMute, 0},
    {"SEMute", &PlayerSettings::seMute, 0},
    {"MessageSpeed", &PlayerSettings::messageSpeed, 20},
    {"MessageAlpha", &PlayerSettings::messageAlpha, 255},
    {"AutoPlayWaitTime", &PlayerSettings::autoPlayWaitTime, 100},
    {"AutoPlayClickTime", &PlayerSettings::autoPlayClickTime, 3000},
};

constexpr std::string_view kNoFace = "none";

std::string Indexed(std::string_view prefix, int index, std::string_view suffix = "") {
  return std::string(prefix) + "[" + std::to_string(index) + "]" + std::string(suffix);
}

// Calls visit(key, missingDefault, form, field) for every player setting, in the order the
// file is written. `Settings` is PlayerSettings or const PlayerSettings.
template <typename Settings, typename Visit>
void ForEachSetting(Settings& settings, Visit&& visit) {
  for (const IntegerSetting& setting : kDeviceSettings) {
    visit(setting.key, setting.missingDefault, Form::kDecimal, settings.*setting.field);
  }
  for (int i = 0; i < kFontSlotCount; ++i) {
    auto& font = settings.fonts[i];
    // Per slot the keys read "Font[0].Name", "Font[0].Style" and so on; only AA falls back to 1
    // when missing.
    visit(Indexed("Font", i, ".Name"), 0, Form::kFaceName, font.name);
    visit(Indexed("Font", i, ".Style"), 0, Form::kDecimal, font.style);
    visit(Indexed("Font", i, ".AA"), 1, Form::kDecimal, font.aa);
    visit(Indexed("Font", i, ".StyleColor"), 0, Form::kHexColour, font.styleColor);
  }
  for (const IntegerSetting& setting : kPlaySettings) {
    visit(setting.key, setting.missingDefault, Form::kDecimal, settings.*setting.field);
  }
  for (int i = 0; i < kActorCount; ++i) {
    // Actor lines exist only for values that differ from their defaults (volume 255, mute 0), so a
    // file needs no line per actor.
    visit(Indexed("ActorVolume", i), 255, Form::kUnlessDefault, settings.actorVolume[i]);
    visit(Indexed("ActorMute", i), 0, Form::kUnlessDefault, settings.actorMute[i]);
  }
}

std::string HexColour(int32_t value) {
  char digits[16];
  // The cast to unsigned keeps a negative colour's 32 bits: -1 is written as "$FFFFFFFF", while
  // 255 is padded to "$0000FF".
  std::snprintf(digits, sizeof digits, "$%06X", static_cast<uint32_t>(value));
  return digits;
}

void ReadSetting(const NameValueFile& file, std::string_view key, int32_t missingDefault,
                 int32_t& value) {
  value = file.Integer(key, missingDefault);
}

// Face fields ignore the default: a missing key and the exact "none" marker both give an empty
// name.
void ReadSetting(const NameValueFile& file, std::string_view key, int32_t, std::string& face) {
  face = file.Value(key);
  if (face == kNoFace) face.clear();
}

void WriteSetting(NameValueFile& file, std::string_view key, int32_t missingDefault, Form form,
                  int32_t value) {
  // Removing the line rather than writing the default means that setting an actor back to 255
  // deletes its earlier line.
  if (form == Form::kUnlessDefault && value == missingDefault) {
    file.Remove(key);
  } else {
    file.Set(key, form == Form::kHexColour ? HexColour(value) : std::to_string(value));
  }
}

void WriteSetting(NameValueFile& file, std::string_view key, int32_t, Form,
                  const std::string& face) {
  // An empty face is written as "none" so the line still exists; reading turns it back into an
  // empty name.
  file.Set(key, face.empty() ? kNoFace : std::string_view(face));
}

void ReadSettings(TSystemData& record, const NameValueFile& file) {
  // The form is unused when reading, because Integer already accepts decimal and "$" hexadecimal
  // alike.
  ForEachSetting(record.settings,
                 [&](std::string_view key, int32_t missingDefault, Form, auto& field) {
                   ReadSetting(file, key, missingDefault, field);
                 });
}

}  // namespace

void ReadSettings(TSystemData& record, std::string_view fileText) {
  ReadSettings(record, NameValueFile(fileText));
}

bool LoadSettingsFile(TSystemData& record, const platform::FileSystem& files,
                      std::string_view path) {
  std::optional<NameValueFile> file = ReadWrittenNameValueFile(files, path);
  if (file) ReadSettings(record, *file);
  return file.has_value();
}

bool SaveSettingsFile(const TSystemData& record, platform::FileSystem& files,
                      std::string_view path) {
  // The previous file both seeds the lines to keep and supplies the backup bytes; with no previous
  // file, saving writes only the known keys.
  std::optional<std::vector<uint8_t>> previous = files.ReadWrittenFile(path);
  NameValueFile file;
  if (previous) {
    // The backup is best effort: the settings themselves are written atomically anyway.
    files.WriteFileAtomically(std::string(path) + ".bak", *previous);
    file = NameValueFile(std::span<const uint8_t>(*previous));
  }
  ForEachSetting(record.settings,
                 [&](std::string_view key, int32_t missingDefault, Form form, const auto& field) {
                   WriteSetting(file, key, missingDefault, form, field);
                 });
  // The result reflects only the main file's write; a failed backup is not reported.
  return WriteNameValueFile(files, path, file);
}

}  // namespace nax
