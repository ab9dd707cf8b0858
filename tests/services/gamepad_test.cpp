/*
 * Checks that TJoyToMouse turns gamepad sticks into pointer movement and gamepad buttons into
 * mouse, wheel and key events, and that pad settings are read from a name-value file. FakePads is
 * the input device: a test fills its pads vector, calls Poll with a time in milliseconds, then
 * reads the pointer through MousePosition or takes the queued events with Drain. Each converter
 * here uses the same device and a 64 by 48 screen, so the pointer's first place is the centre,
 * (32, 24).
 */
#include "services/gamepad.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/name_value_file.h"
#include "platform/files.h"
#include "tests/platform/temp_folder.h"

namespace nax::testing {
namespace {

namespace vk = platform::vk;
using platform::Event;
using platform::EventKind;

// Gamepads whose state the test sets; the pointer moves where it is told.
class FakePads final : public platform::InputDevice {
 public:
  // The position counts as known only once something sets it, so MousePosition stays empty until
  // the converter first moves the pointer.
  void SetMousePosition(int x, int y) override { SetKnownMousePosition({x, y}); }
  int GamepadCount() const override { return static_cast<int>(pads.size()); }
  // An index past the end gives no state, which is how a removed pad looks to the converter.
  std::optional<platform::GamepadState> Gamepad(int index) const override {
    if (index < 0 || index >= GamepadCount()) return std::nullopt;
    return pads[static_cast<size_t>(index)];
  }
  // Takes every queued event, so each call returns only what arrived since the one before.
  std::vector<Event> Drain() {
    std::vector<Event> events;
    while (std::optional<Event> event = Events().Poll()) events.push_back(*event);
    return events;
  }

  std::vector<platform::GamepadState> pads;
};

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class GamepadTest : public ::testing::Test {
 protected:
  // Each call builds a fresh converter, whose first Poll only sets the starting time.
  TJoyToMouse Joy(PadSettings settings = {}) {
    return TJoyToMouse(device_, settings, kWidth, kHeight);
  }
  std::optional<platform::MousePoint> Pointer() const { return device_.MousePosition(); }

  FakePads device_;
};

TEST_F(GamepadTest, TheStickMovesThePointerAtTheSpeedPerSecondOutsideTheDeadZone) {
  // 3000 / 32767 is about 9.2 %, under the 10 % dead zone, while x is at full deflection.
  device_.pads = {{.buttons = 0, .axes = {32767, 3000}}};  // y inside the 10 % dead zone
  TJoyToMouse joy = Joy();
  joy.Poll(1000);
  EXPECT_FALSE(Pointer()) << "the first round has no elapsed time";
  joy.Poll(1014);
  EXPECT_FALSE(Pointer()) << "rounds are 15 ms apart";
  joy.Poll(1015);
  EXPECT_EQ(Pointer(), (platform::MousePoint{kWidth / 2 + 6, kHeight / 2}));  // 400 px/s x 15 ms
  device_.pads[0].axes = {-16384, -32768};
  // 25 ms after the last round a full push up gives 10 px, but the half push left gives 4 px, not
  // the 5 that half of 10 would be.
  joy.Poll(1040);
  EXPECT_EQ(Pointer(), (platform::MousePoint{38 - 4, 24 - 10}));
  // The 7960 ms gap counts as one second, which moves both coordinates far past the 34 and 14 px
  // left to the edge, so both stop at 0.
  joy.Poll(9000);
  EXPECT_EQ(Pointer(), (platform::MousePoint{0, 0}))
      << "a long gap counts as one second, kept on screen";
}

TEST_F(GamepadTest, ButtonsBecomeMouseButtonsWheelNotchesOrKeysOnTheirEdges) {
  auto key = [](EventKind kind, int k) { return Event{.kind = kind, .key = k}; };
  struct Case {
    int32_t action;
    std::vector<Event> down;
    std::vector<Event> up;
  };
  // The pointer has not been anywhere: the buttons press in the middle of the screen.
  auto mouse = [](EventKind kind, int button) {
    return Event{.kind = kind, .x = kWidth / 2, .y = kHeight / 2, .button = button};
  };
  // Wheel actions send one notch on the press and nothing on release, and kNone and the negative
  // action send nothing. In 0x60D two higher modifier bits join Return (0x0D): Alt and Shift go
  // down before the key and come up in the same order, not reversed.
  const Case cases[] = {
      {pad_action::kLeftButton,
       {mouse(EventKind::kMouseDown, platform::kLeftButton)},
       {mouse(EventKind::kMouseUp, platform::kLeftButton)}},
      {pad_action::kRightButton,
       {mouse(EventKind::kMouseDown, platform::kRightButton)},
       {mouse(EventKind::kMouseUp, platform::kRightButton)}},
      {pad_action::kMiddleButton,
       {mouse(EventKind::kMouseDown, platform::kMiddleButton)},
       {mouse(EventKind::kMouseUp, platform::kMiddleButton)}},
      {pad_action::kWheelUp, {{.kind = EventKind::kWheel, .wheel = 1}}, {}},
      {pad_action::kWheelDown, {{.kind = EventKind::kWheel, .wheel = -1}}, {}},
      {pad_action::kNone, {}, {}},
      {-4, {}, {}},
      // Bit 8 is Ctrl: 0x141 is Ctrl+A.
      {0x141,
       {key(EventKind::kKeyDown, vk::kControl), key(EventKind::kKeyDown, vk::kA)},
       {key(EventKind::kKeyUp, vk::kControl), key(EventKind::kKeyUp, vk::kA)}},
      {0x60D,
       {key(EventKind::kKeyDown, vk::kMenu), key(EventKind::kKeyDown, vk::kShift),
        key(EventKind::kKeyDown, vk::kReturn)},
       {key(EventKind::kKeyUp, vk::kMenu), key(EventKind::kKeyUp, vk::kShift),
        key(EventKind::kKeyUp, vk::kReturn)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    PadSettings settings;
    settings.buttons[15] = c.action;
    device_.pads = {{.buttons = 0, .axes = {}}};
    TJoyToMouse joy = Joy(settings);
    // This first round sees every button up, so setting bit 15 before the 15 ms round makes a
    // press edge.
    joy.Poll(0);
    device_.pads[0].buttons = 1u << 15;
    joy.Poll(15);
    EXPECT_EQ(device_.Drain(), c.down);
    joy.Poll(30);
    EXPECT_TRUE(device_.Drain().empty()) << "held: no repeat";
    device_.pads[0].buttons = 0;
    joy.Poll(45);
    EXPECT_EQ(device_.Drain(), c.up);
  }
}

TEST_F(GamepadTest, TwoPadsMergeAndAPadThatGoesAwayReleasesItsButtons) {
  PadSettings settings;
  settings.buttons[0] = pad_action::kLeftButton;
  const platform::GamepadState pressed{.buttons = 1, .axes = {}};
  // Pads 0 and 1 both hold button 1, which is bound to the left mouse button.
  device_.pads = {
      pressed, pressed, {.buttons = 0, .axes = {32767, 32767}}};  // the third is not read
  TJoyToMouse joy = Joy(settings);
  joy.Poll(0);
  // Two pads holding the same button send one press between them.
  ASSERT_EQ(device_.Drain().size(), 1u);
  joy.Poll(15);
  // The pointer is still at the centre even though the third pad's stick is pushed fully over.
  EXPECT_EQ(Pointer(), (platform::MousePoint{32, 24}));
  device_.pads.resize(1);
  joy.Poll(30);
  EXPECT_TRUE(device_.Drain().empty()) << "the first pad still holds the button";
  device_.pads.clear();
  // With no pad left the merged button is up, and its single release goes out.
  joy.Poll(45);
  const std::vector<Event> events = device_.Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::kMouseUp);
}

TEST(PadSettingsTest, TheFileSetsButtonsSpeedAndDeadZoneAndAMissingFileGivesNoButtons) {
  // Names count from 1 (Button1 is index 0), a "$" value is hex, lower-case "speed" still matches,
  // a value that does not parse leaves 0 (Button2=x), and DeadZone 150 is cut to 100.
  const PadSettings read = ReadPadSettings(
      NameValueFile("Button1=-1\r\nButton16=$141\r\nspeed=800\r\nDeadZone=150\r\nButton2=x\r\n"));
  EXPECT_EQ(read.buttons[0], -1);
  EXPECT_EQ(read.buttons[1], 0);
  EXPECT_EQ(read.buttons[15], 0x141);
  EXPECT_EQ(read.speed, 800);
  EXPECT_EQ(read.deadZonePercent, 100);

  platform::testing::TempFolder temp;
  std::filesystem::create_directories(temp.path() / "game");
  auto files = platform::FileSystem::Open(temp.path() / "game", temp.path() / "write", nullptr);
  ASSERT_TRUE(files);
  // No settings file exists yet, so every value takes its default.
  const PadSettings missing = LoadPadSettings(*files);
  EXPECT_EQ(missing.buttons, (std::array<int32_t, PadSettings::kButtonCount>{}));
  EXPECT_EQ(missing.speed, 400);
  EXPECT_EQ(missing.deadZonePercent, 10);
  platform::testing::WriteFixture(temp.path() / "write/GameData/System/config_pad.txt",
                                  "Speed=100\r\n");
  // Each load reads the file again, so a file written after the first call is picked up.
  EXPECT_EQ(LoadPadSettings(*files).speed, 100);
}

}  // namespace
}  // namespace nax::testing
