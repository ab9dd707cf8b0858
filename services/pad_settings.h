// The player's gamepad settings, "GameData\System\config_pad.txt": what each of sixteen
// buttons does, how fast the sticks move the cursor and how much of the stick's travel
// around the centre is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace nax {

namespace platform {
class FileSystem;
}
class NameValueFile;

// What a button does: a mouse button or wheel notch, nothing, or (above 0) a key.
namespace pad_action {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kLeftButton = -1;
inline constexpr int32_t kRightButton = -2;
inline constexpr int32_t kMiddleButton = -3;
inline constexpr int32_t kWheelUp = -6;
inline constexpr int32_t kWheelDown = -7;
// A key: the virtual key in bits 0-7, held with Ctrl (bit 8), Alt (bit 9), Shift (bit 10).
inline constexpr int32_t kKeyCtrl = 0x100;
inline constexpr int32_t kKeyAlt = 0x200;
inline constexpr int32_t kKeyShift = 0x400;
}  // namespace pad_action

struct PadSettings {
  static constexpr int kButtonCount = 16;
  static constexpr std::string_view kFileName = "GameData\\System\\config_pad.txt";

  std::array<int32_t, kButtonCount> buttons{};  // "Button1" .. "Button16"
  int32_t speed = 400;                          // pixels a second at full tilt
  int32_t deadZonePercent = 10;                 // of the axis range, 0-100
};

// Missing names keep their defaults; the dead zone is kept within 0-100.
PadSettings ReadPadSettings(const NameValueFile& file);
// The player's file (written root first, then the game folder); the defaults, with every
// button doing nothing, when there is none.
PadSettings LoadPadSettings(const platform::FileSystem& files);

}  // namespace nax
