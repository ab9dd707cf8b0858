/*
 * Reads the gamepad settings from a name/value file into PadSettings, keeping each field's default
 * when its name is absent; LoadPadSettings finds the player's file first.
 */
#include "services/pad_settings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/name_value_file.h"

namespace nax {

PadSettings ReadPadSettings(const NameValueFile& file) {
  PadSettings settings;
  for (int i = 0; i < PadSettings::kButtonCount; ++i) {
    // Names count from 1, so slot 0 reads "Button1"; a missing name leaves that button doing
    // nothing.
    settings.buttons[i] = file.Integer("Button" + std::to_string(i + 1), pad_action::kNone);
  }
  settings.speed = file.Integer("Speed", settings.speed);
  settings.deadZonePercent = std::clamp(file.Integer("DeadZone", settings.deadZonePercent), 0, 100);
  return settings;
}

PadSettings LoadPadSettings(const platform::FileSystem& files) {
  const std::optional<NameValueFile> file = ReadWrittenNameValueFile(files, PadSettings::kFileName);
  return file ? ReadPadSettings(*file) : PadSettings{};
}

}  // namespace nax
