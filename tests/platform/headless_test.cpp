/*
 * Tests the headless platform: a virtual clock that moves only when told, audio that pulls mixer
 * frames in step with that clock and records them as WAV, dialogs answered from a queue and
 * logged, and a display that keeps its last frame and maps the pointer in full screen. A Platform
 * built from a script applies each line once when its frame begins, turning it into events, key
 * state, clock stalls or dialog answers.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "platform/headless/audio.h"
#include "platform/headless/dialogs.h"
#include "platform/headless/display.h"
#include "platform/platform.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

using testing::ReadFixture;
using testing::TempFolder;
using testing::WriteFixture;

TEST(VirtualClockTest, MovesOnlyWhenAsked) {
  VirtualClock clock;
  std::vector<std::pair<uint64_t, uint64_t>> moves;
  clock.AddListener([&](uint64_t from, uint64_t to) { moves.emplace_back(from, to); });
  EXPECT_EQ(clock.NowMs(), 0u);
  // Each call reports its move as (from, to) to the listeners; an IdleUntil to an earlier or equal
  // time neither moves nor reports.
  clock.Sleep(22);
  clock.IdleUntil(26);
  clock.IdleUntil(10);  // earlier: nothing
  clock.IdleUntil(26);  // same: nothing
  clock.Advance(5000);
  EXPECT_EQ(clock.NowMs(), 5026u);
  std::vector<std::pair<uint64_t, uint64_t>> expected = {{0, 22}, {22, 26}, {26, 5026}};
  EXPECT_EQ(moves, expected);
}

TEST(HeadlessAudioTest, PullsExactlyOneSecondOfFramesPerSecondInAnySteps) {
  VirtualClock clock;
  HeadlessAudio audio(clock, nullptr);
  uint64_t mixed = 0;
  // The mixer gets interleaved stereo samples, so frames are samples / 2.
  ASSERT_TRUE(audio.Open([&](std::span<int16_t> samples) { mixed += samples.size() / 2; }));
  for (int i = 0; i < 1000; ++i) clock.Advance(1);  // 44.1 frames each: the fractions must add up
  EXPECT_EQ(audio.FramesPulled(), 44100u);
  EXPECT_EQ(mixed, 44100u);
  // While paused the pulled-frame count still follows the clock, but the mixer is not called.
  audio.Pause(true);
  clock.Advance(26);
  EXPECT_EQ(audio.FramesPulled(), 44100u + 1146u);  // 1.026 s x 44100, rounded down
  EXPECT_EQ(mixed, 44100u);
}

// Reads little-endian fields of the WAV file; samples start after the 44-byte header. Byte 3 is
// widened to uint32_t before shifting so the shift never reaches an int's sign bit.
struct WavFile {
  std::string bytes;
  uint32_t U32(size_t at) const {
    return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
  }
  uint16_t U16(size_t at) const {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
  }
  int16_t Sample(size_t index) const { return int16_t(U16(44 + 2 * index)); }
};

TEST(HeadlessAudioTest, RecordsTheWholeVirtualTimeAsWave) {
  TempFolder temp;
  auto path = temp.path() / "out.wav";
  {
    VirtualClock clock;
    std::string error;
    HeadlessAudio audio(clock, WavWriter::Create(path, &error));
    // 10 ms before Open records 441 frames of silence.
    clock.Advance(10);  // not open yet: silence
    audio.Open([](std::span<int16_t> samples) {
      for (size_t i = 0; i < samples.size(); i += 2) {
        samples[i] = 1000;
        samples[i + 1] = -1000;
      }
    });
    // 990 ms more makes one second in all: 44100 frames of 4 bytes each, two channels of 16 bits.
    clock.Advance(990);
  }
  // The file is read only after the block has ended the recording.
  WavFile wav{ReadFixture(path)};
  ASSERT_EQ(wav.bytes.size(), 44u + 44100u * 4);
  EXPECT_EQ(wav.bytes.substr(0, 4), "RIFF");
  // The RIFF size counts everything after its own field: the 36 header bytes left plus the data.
  EXPECT_EQ(wav.U32(4), 36u + 44100u * 4);
  EXPECT_EQ(wav.bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.U32(16), 16u);
  EXPECT_EQ(wav.U16(20), 1u);      // PCM
  EXPECT_EQ(wav.U16(22), 2u);      // stereo
  EXPECT_EQ(wav.U32(24), 44100u);  // rate
  EXPECT_EQ(wav.U32(28), 44100u * 4);
  EXPECT_EQ(wav.U16(32), 4u);
  EXPECT_EQ(wav.U16(34), 16u);
  EXPECT_EQ(wav.bytes.substr(36, 4), "data");
  EXPECT_EQ(wav.U32(40), 44100u * 4);
  // Index 880 is the left sample of frame 440, the last silent one; frame 441 is the first mixed
  // frame.
  EXPECT_EQ(wav.Sample(2 * 440), 0);  // 10 ms of silence first
  EXPECT_EQ(wav.Sample(2 * 441), 1000);
  EXPECT_EQ(wav.Sample(2 * 441 + 1), -1000);
}

TEST(HeadlessDialogsTest, AnswersInOrderThenClosedAndLogsEveryBox) {
  std::ostringstream log;
  HeadlessDialogs dialogs(log);
  dialogs.QueueAnswer({.result = 1});
  dialogs.QueueAnswer({.text = text::Utf8ToCp932("太郎")});
  dialogs.QueueAnswer({.result = 0});
  const DialogButton buttons[] = {{text::Utf8ToCp932("はい"), 1}, {text::Utf8ToCp932("いいえ"), 0}};
  // The "\r\n" in the text is logged as an escaped "\n".
  MessageBoxRequest box{text::Utf8ToCp932("確認"), text::Utf8ToCp932("終了しますか？\r\n本当に"),
                        buttons, 0, -1};
  InputBoxRequest input{"Name", text::Utf8ToCp932("名前"), "x"};
  EXPECT_EQ(dialogs.ShowMessageBox(box), 1);
  EXPECT_EQ(dialogs.ShowInputBox(input), text::Utf8ToCp932("太郎"));
  EXPECT_EQ(dialogs.ShowInputBox(input), std::nullopt);  // a numeric answer cancels
  EXPECT_EQ(dialogs.ShowMessageBox(box), -1);            // no answer left: closed
  EXPECT_EQ(log.str(),
            "[box] caption=\"確認\" text=\"終了しますか？\\n本当に\" buttons=[\"はい\"=1, "
            "\"いいえ\"=0] -> 1 (answered)\n"
            "[input] caption=\"Name\" prompt=\"名前\" default=\"x\" -> \"太郎\"\n"
            "[input] caption=\"Name\" prompt=\"名前\" default=\"x\" -> cancelled\n"
            "[box] caption=\"確認\" text=\"終了しますか？\\n本当に\" buttons=[\"はい\"=1, "
            "\"いいえ\"=0] -> -1 (closed)\n");
}

TEST(HeadlessDialogsTest, WindowsTakeAnswersUntilOneIsAcceptedAndLogTheRefusals) {
  TempFolder temp;
  WriteFixture(temp.path() / "docs/a.txt", "a");
  std::ostringstream log;
  HeadlessDialogs dialogs(log);
  for (const char* text :
       {"", "too long", "ok", "$12ab3", "$12ab3F", "none.txt", "a.txt", "b", "read-only"}) {
    dialogs.QueueAnswer({.text = text::Utf8ToCp932(text)});
  }
  dialogs.QueueAnswer({.result = 1});
  // An empty string accepts the text; any other string is the refusal message logged beside the
  // refused answer.
  const TextCheck shortText = [](const std::string& text) {
    return text.empty() || text.size() > 3 ? std::string("no") : std::string();
  };
  // "" and "too long" are refused by the check before "ok" is accepted.
  EXPECT_EQ(dialogs.ShowTextDialog({.caption = "T", .text = "pre", .check = shortText}), "ok");
  // "$12ab3" is refused with the expected format; "$12ab3F" gives 0x12AB3F.
  EXPECT_EQ(dialogs.ShowColourDialog({.caption = "C", .colour = 0x010203}), 0x12AB3Fu);
  const FileDialogRequest open{.caption = "O", .folder = temp.path() / "docs"};
  // "none.txt" is refused as not found; "a.txt" is taken inside the dialog's folder.
  EXPECT_EQ(dialogs.ShowFileDialog(open), temp.path() / "docs/a.txt");
  const FileDialogRequest save{.mode = FileDialogMode::kSave,
                               .caption = "S",
                               .folder = temp.path(),
                               .defaultExtension = "sav"};
  // A save needs no existing file, and "b" gets the default extension.
  EXPECT_EQ(dialogs.ShowFileDialog(save), temp.path() / "b.sav");
  // The memo is read-only: the answer is logged but the shown text, with "\r\n" made "\n", is
  // returned.
  EXPECT_EQ(dialogs.ShowMemoDialog({.caption = "M", .text = "x\r\ny"}), "x\ny");
  // `answer 1` confirms what the window shows; no answer left cancels.
  EXPECT_EQ(dialogs.ShowTextDialog({.caption = "T", .text = "pre", .check = shortText}), "pre");
  // With no colour given, "$000000" is shown; the queue is empty, so the dialog cancels.
  EXPECT_EQ(dialogs.ShowColourDialog({.caption = "C"}), std::nullopt);
  EXPECT_EQ(
      log.str(),
      "[text] caption=\"T\" shown=\"pre\" refused \"\": \"no\" refused \"too long\": "
      "\"no\" -> \"ok\" (answered)\n"
      "[colour] caption=\"C\" shown=\"$010203\" refused \"$12ab3\": \"$RRGGBB\" -> "
      "\"$12ab3F\" (answered)\n"
      "[open] caption=\"O\" shown=\"\" refused \"none.txt\": \"ファイルが見つかりません。\" -> "
      "\"a.txt\" (answered)\n"
      "[save] caption=\"S\" shown=\"\" -> \"b\" (answered)\n"
      "[memo] caption=\"M\" shown=\"x\\ny\" -> \"read-only\" (answered)\n"
      "[text] caption=\"T\" shown=\"pre\" -> \"pre\" (answered)\n"
      "[colour] caption=\"C\" shown=\"$000000\" -> cancelled\n");
}

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  // Writes the script as the input file and builds a headless Platform whose dialogs log into
  // log_.
  std::unique_ptr<Platform> Create(std::string_view script) {
    WriteFixture(temp_.path() / "input.txt", script);
    std::filesystem::create_directories(temp_.path() / "game");
    PlatformOptions options{.headless = true,
                            .gameFolder = temp_.path() / "game",
                            .writeRoot = temp_.path() / "written",
                            .inputFile = temp_.path() / "input.txt",
                            .dialogLog = &log_};
    std::string error;
    auto platform = Platform::Create(options, &error);
    EXPECT_TRUE(platform) << error;
    return platform;
  }

  static std::vector<EventKind> Drain(Platform& platform) {
    std::vector<EventKind> kinds;
    while (auto event = platform.events().Poll()) kinds.push_back(event->kind);
    return kinds;
  }

  TempFolder temp_;
  std::ostringstream log_;
};

// Each script line is a frame number, a command and its arguments.
TEST_F(HeadlessPlatformTest, AppliesEachFrameOnceAndInOrder) {
  auto platform = Create(
      "2 click 30 40\n"
      "3 key Shift down\n"
      "3 focus 0\n"
      "4 stall 5000\n"
      "4 answer 7\n");
  Platform& p = *platform;
  EXPECT_TRUE(p.IsHeadless());
  EXPECT_TRUE(p.display().State().shown && p.display().State().active);
  p.BeginFrame(1);
  EXPECT_TRUE(Drain(p).empty());
  EXPECT_FALSE(p.input().MousePosition());
  p.BeginFrame(2);
  // A frame already begun is not applied again.
  p.BeginFrame(2);  // again: nothing new
  // The click gives only the press in frame 2; the release arrives with frame 3.
  EXPECT_EQ(Drain(p), std::vector<EventKind>{EventKind::kMouseDown});
  EXPECT_TRUE(p.input().IsKeyDown(vk::kLeftButton));
  EXPECT_EQ(p.input().MousePosition(), (MousePoint{30, 40}));
  p.BeginFrame(3);
  EXPECT_EQ(Drain(p), (std::vector<EventKind>{EventKind::kMouseUp, EventKind::kKeyDown,
                                              EventKind::kFocusLost}));
  EXPECT_FALSE(p.input().IsKeyDown(vk::kLeftButton));
  EXPECT_TRUE(p.input().IsKeyDown(vk::kShift));
  EXPECT_FALSE(p.display().State().active);
  // The stall is scripted for frame 4, so time moves only when frame 4 begins.
  EXPECT_EQ(p.clock().NowMs(), 0u);
  p.BeginFrame(4);
  EXPECT_EQ(p.clock().NowMs(), 5000u);
  const DialogButton ok[] = {{"OK", 1}};
  // "answer 7" from the script answers this box.
  EXPECT_EQ(p.dialogs().ShowMessageBox({"c", "t", ok, 0, 0}), 7);
  EXPECT_FALSE(p.modalUi().Available());
}

TEST_F(HeadlessPlatformTest, InjectedAndSimulatedInputKeepsKeyState) {
  auto platform = Create("");
  InputDevice& input = platform->input();
  input.Inject({.kind = EventKind::kKeyDown, .key = vk::kLShift});
  input.Inject({.kind = EventKind::kKeyDown, .key = vk::kRShift});
  input.Inject({.kind = EventKind::kKeyUp, .key = vk::kLShift});
  EXPECT_TRUE(input.IsKeyDown(vk::kShift));  // the right one is still held
  input.Inject({.kind = EventKind::kKeyUp, .key = vk::kRShift});
  EXPECT_FALSE(input.IsKeyDown(vk::kShift));
  input.SetMousePosition(5, 6);
  EXPECT_EQ(input.MousePosition(), (MousePoint{5, 6}));
  // Setting the pointer queues a mouse-move event.
  EXPECT_EQ(Drain(*platform).back(), EventKind::kMouseMove);
  // Key codes outside the range read as not down.
  EXPECT_FALSE(input.IsKeyDown(-1));
  EXPECT_FALSE(input.IsKeyDown(256));
}

TEST_F(HeadlessPlatformTest, DisplayKeepsTheLastFrameOfItsSize) {
  auto platform = Create("");
  Display& display = platform->display();
  ASSERT_TRUE(display.Open(2, 2));
  std::vector<uint32_t> frame = {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0x00ABCDEF};
  EXPECT_TRUE(display.Present(frame));
  // A frame of the wrong size is refused and does not replace the last one.
  EXPECT_FALSE(display.Present(std::vector<uint32_t>(3)));
  EXPECT_TRUE(std::ranges::equal(display.LastFrame(), frame));
}

// An 800 x 600 game on a 1920 x 1080 desktop: 1440 x 1080 with 240-pixel bars.
TEST(HeadlessDisplayTest, FullScreenMapsThePointerThroughTheDesktopAndLeavingUndoesIt) {
  HeadlessDisplay display;
  ASSERT_TRUE(display.Open(800, 600));
  EXPECT_EQ(display.PointerBox().WindowToGame({799, 599}), (MousePoint{799, 599}));

  ASSERT_TRUE(display.SetFullScreen(true));
  EXPECT_TRUE(display.IsFullScreen());
  const Letterbox box = display.PointerBox();
  // The scale is 1080 / 600 = 1.8, giving 800 × 1.8 = 1440 wide and (1920 − 1440) / 2 = 240 on
  // each side.
  EXPECT_EQ((std::array{box.x, box.y, box.width, box.height}), (std::array{240, 0, 1440, 1080}));
  EXPECT_EQ(box.WindowToGame({240, 0}), (MousePoint{0, 0}));
  EXPECT_EQ(box.WindowToGame({1679, 1079}), (MousePoint{799, 599}));
  // (100 − 240) / 1.8 ≈ −77.8, which comes out at −78.
  EXPECT_EQ(box.WindowToGame({100, 540}).x, -78);  // over the left bar: outside the frame
  // 240 + 400 × 1.8 = 960 and 300 × 1.8 = 540.
  EXPECT_EQ(box.GameToWindow({400, 300}), (MousePoint{960, 540}));

  ASSERT_TRUE(display.SetFullScreen(false));
  // Once out of full screen, window and game points are the same again.
  EXPECT_EQ(display.PointerBox().WindowToGame({240, 0}), (MousePoint{240, 0}));
}

TEST(HeadlessDisplayTest, ADesktopOfNoSizeRefusesFullScreen) {
  HeadlessDisplay display;
  EXPECT_FALSE(display.SetFullScreen(true));  // no window yet
  ASSERT_TRUE(display.Open(64, 48));
  display.SetDesktopSize(0, 0);
  EXPECT_FALSE(display.SetFullScreen(true));
  EXPECT_FALSE(display.IsFullScreen());
  // Leaving full screen when not in it still succeeds.
  EXPECT_TRUE(display.SetFullScreen(false));
}

TEST(PlatformTest, ReportsBadOptions) {
  TempFolder temp;
  std::filesystem::create_directories(temp.path() / "game");
  WriteFixture(temp.path() / "bad.txt", "1 click\n");
  std::string error;
  PlatformOptions options{
      .headless = true, .gameFolder = temp.path() / "game", .inputFile = temp.path() / "bad.txt"};
  EXPECT_FALSE(Platform::Create(options, &error));
  // "click" without a position is a script error, reported with its line number.
  EXPECT_NE(error.find("line 1: expected the position"), std::string::npos) << error;
  options.inputFile = temp.path() / "missing.txt";
  EXPECT_FALSE(Platform::Create(options, &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace nax::platform
