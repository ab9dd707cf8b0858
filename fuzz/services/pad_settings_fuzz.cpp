// Arbitrary bytes as a gamepad settings file, a NUL, then pad states (buttons, x, y, time
// step in 16 ms units): the settings must read whatever the file holds, and no speed, dead
// zone or button value may make the cursor arithmetic overflow or the pointer leave the
// screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "data/memory_stream.h"
#include "engine/name_value_file.h"
#include "platform/input.h"
#include "services/gamepad.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class FuzzPads final : public nax::platform::InputDevice {
 public:
  void SetMousePosition(int x, int y) override {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) std::abort();
    SetKnownMousePosition({x, y});
  }
  int GamepadCount() const override { return 3; }
  std::optional<nax::platform::GamepadState> Gamepad(int) const override { return pad; }

  nax::platform::GamepadState pad;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  const std::string_view text = bytes.substr(0, split);
  const nax::PadSettings settings = nax::ReadPadSettings(nax::NameValueFile(text));
  if (settings.deadZonePercent < 0 || settings.deadZonePercent > 100) std::abort();

  FuzzPads device;
  nax::TJoyToMouse joy(device, settings, kWidth, kHeight);
  const size_t roundsAt = split == std::string_view::npos ? size : split + 1;
  nax::MemoryStream rounds(bytes.substr(roundsAt));
  uint64_t now = 0;
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint8_t step = 0;
  while (rounds.ReadU16(buttons) && rounds.ReadI16(x) && rounds.ReadI16(y) && rounds.ReadU8(step)) {
    device.pad = {.buttons = buttons, .axes = {x, y}};
    now += step * 16u;
    joy.Poll(now);
    while (device.Events().Poll()) {
    }
  }
  return 0;
}
