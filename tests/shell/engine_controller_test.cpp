/*
 * Tests the shell controller `TNaxSystem` on a headless platform. Each test writes a small game
 * into a temporary folder and starts it through `StartGame`, then advances it with `NextFrame`.
 * Script requests raised by `RequestCommand` stand in for game commands and drive exits, label
 * redirection, applying settings, full-screen changes, quick saves and selection loads. Dialog
 * answers come from an input file, and the dialog log, display state and virtual `$$$` files show
 * the results. Close-box handling, lost surfaces, icons, dropped files, the script-error screen
 * and shared variables across runs are covered as well.
 */
#include "shell/engine_controller.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "data/memory_stream.h"
#include "graphics/core/png_writer.h"
#include "platform/headless/display.h"
#include "script/command_catalogue.h"
#include "script/objects/command_piece.h"
#include "services/save_data.h"
#include "shell/start_up.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax {
namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFixture;
using text::operator""_sj;

// "\req,CODE,LABEL" leaves a request for the controller, as the commands that raise them do.
class RequestCommand final : public CommandCatalogue {
 public:
  // Returns false for every other command so other catalogues can take it. A code that does not
  // parse leaves 0, and the code is cast to a byte.
  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    if (line.Arg(0) != "\\req") return false;
    int code = 0;
    std::from_chars(line.Arg(1).data(), line.Arg(1).data() + line.Arg(1).size(), code);
    script.SetRequest(static_cast<uint8_t>(code));
    script.SetRequestLabel(line.Arg(2));
    return true;
  }
};

// The base `Game.dat`; tests append their own keys after it.
constexpr std::string_view kGameDat = "GameTitle=test\nConfigStartupSkip=TRUE\n";

class EngineControllerTest : public ::testing::Test {
 protected:
  // A game whose "@@top" raises `startRequest` (when not 0) and then halts on a label jump
  // to itself; "SysStartUp.s" has the labels the requests are redirected to. A game
  // already running is shut down first.
  void StartGame(std::string_view topLines, std::string_view gameDat = kGameDat,
                 std::string_view answers = "") {
    // Torn down in this order because the controller was built on the engine, and the engine on
    // the platform.
    controller_.reset();
    engine_.reset();
    platform_.reset();
    WriteFixture(data_ / "System" / "etc" / "Game.dat", gameDat);
    WriteFixture(
        data_ / "System" / "etc" / "Message.Dat",
        "APPCLOSE_Text=close?\nAPPCLOSE_Exit=exit\nAPPCLOSE_Cancel=cancel\nAPPCLOSE_Reset=title\n"
        "FullScreenError=no full screen\nBackBufferResetERROR=no surfaces\n");
    // `@@top` runs the test's lines and then spins at `@@halt`, so the game stays in a known
    // place.
    WriteFixture(data_ / "StartUp.s",
                 "@@reset\n@@top\n" + std::string(topLines) + "\n@@halt\n\\jmp,@@halt\n");
    WriteFixture(data_ / "SysStartUp.s", "@@menu\n@@halt\n\\jmp,@@halt\n");
    // The headless input file, which also holds the scripted dialog answers.
    WriteFixture(game_.path() / "input.txt", answers);
    std::string error;
    platform_ = platform::Platform::Create({.headless = true,
                                            .gameFolder = game_.path(),
                                            .writeRoot = root_.path(),
                                            .inputFile = game_.path() / "input.txt",
                                            .dialogLog = &dialogLog_},
                                           &error);
    ASSERT_TRUE(platform_) << error;
    engine_ = std::make_unique<Engine>(*platform_);
    StartUpFailure failure;
    ASSERT_TRUE(PrepareEngine(*engine_, failure));
    controller_ = std::make_unique<TNaxSystem>(*engine_, /*debug=*/false);
    ASSERT_TRUE(controller_->Setup());
    controller_->GameScript().AddCatalogue(std::make_unique<RequestCommand>());
    platform_->BeginFrame(1);
    controller_->Start();
  }

  // Pump calls until a frame ran; its result.
  std::optional<EngineMode> NextFrame() {
    // `FrameStep` can return without running a frame when none is due, so it is called until
    // `FramesRun` grows. The result is that of the last call.
    const uint64_t before = controller_->FramesRun();
    std::optional<EngineMode> result;
    while (controller_->FramesRun() == before) {
      platform_->BeginFrame(before + 1);
      result = controller_->FrameStep();
    }
    return result;
  }

  TempFolder game_;
  const std::filesystem::path data_ = game_.path() / "GameData" / "data0";
  TempFolder root_;
  std::ostringstream dialogLog_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TNaxSystem> controller_;
};

TEST_F(EngineControllerTest, HeadlessFramesFollowTheLimit) {
  StartGame("");
  NextFrame();
  const uint64_t first = platform_->clock().NowMs();
  NextFrame();
  // At limit 40, headless frames are 26 ms apart (see `frame_pacer_test`).
  EXPECT_EQ(platform_->clock().NowMs() - first, 26u);
}

TEST_F(EngineControllerTest, TheCaptionShowsItsStatisticsOnceASecondHasPassed) {
  // `%%%FPS`, `%%%limit` and `%%%cpu` fill the caption. Until a second has passed it shows only
  // the title.
  StartGame("", std::string(kGameDat) + "FormCaption=%%%FPS fps of %%%limit, cpu %%%cpu%\n");
  const auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
  while (platform_->clock().NowMs() <= 1000) {
    EXPECT_EQ(display.Caption(), "test");
    NextFrame();
  }
  // Headless frames are 26 ms apart and take no time of their own.
  EXPECT_EQ(display.Caption(), "38 fps of 40, cpu 0%");
}

TEST_F(EngineControllerTest, TheFrameThatSetsExitReturnsItWithoutADialog) {
  StartGame("\\req,1");
  EXPECT_EQ(NextFrame(), EngineMode::kExit);
  EXPECT_EQ(dialogLog_.str(), "");
}

TEST_F(EngineControllerTest, ARequestLabelRedirectsAllButFourRequests) {
  // Codes 8, 23 and 25 never land on the label, while 22 lands there through its own action.
  for (int code = 1; code <= 25; ++code) {
    SCOPED_TRACE(code);
    StartGame("\\req," + std::to_string(code) + ",@@menu");
    NextFrame();
    const bool redirected = controller_->Mode() == EngineMode::kSystemThread &&
                            controller_->CurrentScript().Reader().CurrentLabelName() == "@@menu";
    const bool neverRedirected = code == 8 || code == 22 || code == 23 || code == 25;
    // 22 opens the system thread at its label too, as its own action.
    EXPECT_EQ(redirected, !neverRedirected || code == 22);
  }
}

TEST_F(EngineControllerTest, ThePlayersSettingsReachTheSoundGroupsAndCachesAtStartAndWhenAsked) {
  // Request 6 applies the settings again. At start, MulBGMVolume 128 has already given group 0 a
  // volume of 127, and MulSEVolume 64 has given group 2 a volume of 63.
  StartGame("\\req,6", std::string(kGameDat) + "MulBGMVolume=128\nMulSEVolume=64\n");
  TSound& sound = controller_->Sound();
  EXPECT_EQ(sound.GroupVolume(0), 127);
  EXPECT_EQ(sound.GroupVolume(1), 255);
  EXPECT_EQ(sound.GroupVolume(2), 63);
  EXPECT_EQ(engine_->embeddedImages.Limit(), 0u);
  engine_->settings.settings.bgmMute = 1;
  engine_->settings.settings.voiceVolume = 100;
  engine_->settings.settings.cacheSize = 60000000;
  NextFrame();
  EXPECT_EQ(sound.GroupVolume(0), 0);
  EXPECT_EQ(sound.GroupVolume(1), 100);
  EXPECT_EQ(engine_->embeddedImages.Limit(), 60000000u);
  // 60000000 / 6 = 10000000, which is over the 8 MB cap, so the limit is 0x800000.
  EXPECT_EQ(engine_->embeddedSounds.Limit(), 0x800000u);  // a sixth, at most 8 MB
  EXPECT_EQ(dialogLog_.str(), "");
}

TEST_F(EngineControllerTest, BackToTitleFromTheCloseBoxResetsAndKeepsRunning) {
  // The answer file gives the close dialog its choice; the log below shows answer 0 was taken.
  StartGame("", kGameDat, "1 answer 0\n");
  NextFrame();
  // A line logged before the close box, so an empty list afterwards shows the reset ran.
  engine_->errors.LogLine("before the reset");
  EXPECT_FALSE(controller_->CloseRequested());
  EXPECT_TRUE(engine_->errors.Lines().empty());  // the reset cleared the error list
  EXPECT_EQ(controller_->Mode(), EngineMode::kGameThread);
  EXPECT_NE(dialogLog_.str().find("-> 0 (answered)"), std::string::npos) << dialogLog_.str();
}

TEST_F(EngineControllerTest, CloseGoesThroughOnExitAndIsRefusedOtherwise) {
  StartGame("", kGameDat, "1 answer 1\n");
  NextFrame();
  EXPECT_TRUE(controller_->CloseRequested());
  EXPECT_FALSE(controller_->CloseRequested());  // no answer left: closed any other way, -1
}

TEST_F(EngineControllerTest, ACloseEventLabelOpensTheSystemThreadInstead) {
  StartGame("", std::string(kGameDat) + "FormCloseEventLabel=@@menu\n");
  NextFrame();
  EXPECT_FALSE(controller_->CloseRequested());
  EXPECT_EQ(controller_->Mode(), EngineMode::kSystemThread);
}

TEST_F(EngineControllerTest, TheFullScreenSettingFollowsTheModeTheRequestsGive) {
  // Request 5 goes full screen, 24 minimises, and 6 applies the settings.
  StartGame("\\req,5\n\\req,24\n\\req,6");
  auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
  const int32_t& setting = engine_->settings.settings.fullScreen;
  NextFrame();
  EXPECT_TRUE(display.IsFullScreen());
  EXPECT_EQ(setting, 1);
  NextFrame();  // minimising leaves full screen first
  EXPECT_FALSE(display.IsFullScreen());
  EXPECT_TRUE(display.State().minimised);
  EXPECT_EQ(setting, 0);
  display.Restore();
  engine_->settings.settings.fullScreen = 1;
  NextFrame();  // applying the settings puts the changed mode into effect
  EXPECT_TRUE(display.IsFullScreen());
  EXPECT_EQ(dialogLog_.str(), "");
}

TEST_F(EngineControllerTest, ARefusedFullScreenSaysSoAndStaysInAWindow) {
  StartGame("\\req,5");
  auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
  // A 0 × 0 desktop makes the switch to full screen fail.
  display.SetDesktopSize(0, 0);
  NextFrame();
  EXPECT_FALSE(display.IsFullScreen());
  EXPECT_EQ(engine_->settings.settings.fullScreen, 0);
  EXPECT_NE(dialogLog_.str().find("no full screen"), std::string::npos) << dialogLog_.str();
  EXPECT_EQ(controller_->Mode(), EngineMode::kGameThread);
}

TEST_F(EngineControllerTest, LostSurfacesComeBackInFrontAndEndTheProgramIfTheyCannot) {
  StartGame("");
  auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
  NextFrame();
  // Restorable surfaces are only brought back while the window is active.
  display.LoseSurfaces(/*restorable=*/true);
  display.SetActive(false);
  NextFrame();
  EXPECT_TRUE(display.SurfacesLost());  // behind other windows: left for later
  display.SetActive(true);
  EXPECT_EQ(NextFrame(), EngineMode::kGameThread);
  EXPECT_FALSE(display.SurfacesLost());
  EXPECT_EQ(dialogLog_.str(), "");

  display.LoseSurfaces(/*restorable=*/false);
  EXPECT_EQ(NextFrame(), EngineMode::kExit);
  EXPECT_NE(dialogLog_.str().find("no surfaces"), std::string::npos) << dialogLog_.str();
}

// An icon file holding one 16 × 16 PNG picture.
std::string IconFile() {
  const std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00);
  const std::vector<uint8_t> png = EncodePng(pixels.data(), 16, 16);
  MemoryStream icon;
  for (uint16_t field : {0, 1, 1}) icon.WriteU16(field);  // reserved, type icon, one entry
  icon.Write(std::vector<uint8_t>{16, 16, 0, 0});
  icon.WriteU16(1), icon.WriteU16(32), icon.WriteU32(uint32_t(png.size())), icon.WriteU32(22);
  icon.Write(png);
  return std::string(icon.View());
}

TEST_F(EngineControllerTest, TheGamesIconBecomesTheWindowsAndABrokenOneIsIgnored) {
  for (const std::string& icon : {IconFile(), std::string("not an icon")}) {
    WriteFixture(data_ / "System" / "etc" / "icon.ico", icon);
    StartGame("");
    const auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
    // The broken file is 11 bytes, so it leaves no icon (width 0).
    EXPECT_EQ(display.IconWidth(), icon.size() > 20 ? 16 : 0);
    NextFrame();
    EXPECT_EQ(controller_->Mode(), EngineMode::kGameThread);
  }
}

TEST_F(EngineControllerTest, AFileDroppedFromOutsideTheGameOnlyShowsTheMessage) {
  StartGame("");
  NextFrame();
  TempFolder outside;
  WriteFixture(outside.path() / "other.s", "@@TOP\n");
  // The path is handed over in CP932, as the controller takes it.
  controller_->FileDropped(text::Utf8ToCp932((outside.path() / "other.s").string()));
  EXPECT_NE(dialogLog_.str().find("パッケージディレクトリ外のファイルは読み込めません。"),
            std::string::npos);
  EXPECT_EQ(controller_->GameScript().Reader().FileName(), "StartUp.s");
}

TEST_F(EngineControllerTest, AFileDroppedFromADataFolderStartsAtItsTop) {
  StartGame("");
  WriteFixture(game_.path() / "GameData" / "data0" / "other.s", "@@TOP\n\\jmp,@@TOP\n");
  NextFrame();
  controller_->FileDropped(
      text::Utf8ToCp932((game_.path() / "GameData" / "data0" / "other.s").string()));
  EXPECT_EQ(controller_->GameScript().Reader().FileName(), "other.s");
  // The label `@@TOP` is reported in lower case.
  EXPECT_EQ(controller_->GameScript().Reader().CurrentLabelName(), "@@top");
}

TEST_F(EngineControllerTest, AScriptErrorStopsTheInterpreterUntilAReset) {
  StartGame("\\nosuchcommand");
  NextFrame();  // the error happens in this frame; the next one stops
  NextFrame();
  ASSERT_EQ(controller_->CurrentStopState(), StopState::kScriptError);
  EXPECT_FALSE(engine_->errors.ScriptErrorFlag());  // the error screen took it
  const auto& display = static_cast<platform::HeadlessDisplay&>(platform_->display());
  ASSERT_EQ(display.Overlay().size(), 3u);  // the heading, the error and where it happened
  EXPECT_EQ(display.Overlay()[0].text, "■スクリプトエラー"_sj);
  EXPECT_NE(display.Overlay()[1].text.find("nosuchcommand"), std::string::npos);
  EXPECT_TRUE(display.Overlay()[2].text.starts_with("[位置]"_sj));
  // Taken while stopped, so that the next check can show no further frame moves the script.
  const std::string position = controller_->GameScript().Reader().PositionText();
  NextFrame();
  EXPECT_EQ(controller_->GameScript().Reader().PositionText(), position);
  controller_->Reset();
  EXPECT_EQ(controller_->CurrentStopState(), StopState::kRunning);
  EXPECT_TRUE(display.Overlay().empty());
}

TEST_F(EngineControllerTest, SystemThreadLabelsCannotCarryCommands) {
  StartGame("");
  NextFrame();
  // A label carrying quotes and a command is refused, and so is an empty one.
  EXPECT_FALSE(controller_->OpenSystemScript("@@menu\",\"x\"\\\\req,1"));
  EXPECT_FALSE(controller_->OpenSystemScript(""));
  EXPECT_EQ(controller_->Mode(), EngineMode::kGameThread);
  EXPECT_TRUE(controller_->OpenSystemScript("@@menu"));
}

TEST_F(EngineControllerTest, ScreenCapturesAreVirtualFiles) {
  StartGame("");
  NextFrame();
  // Names are case-insensitive, and both the `image` and `imagez` forms work. Indexes 0, 1, 12 and
  // "x" load, while index 2 and a `.png` name do not (below).
  for (const char* name : {"$$$gamethreadimage,0.bmp", "$$$GameThreadImage,1.bmp",
                           "$$$systemthreadimagez,12.bmp", "$$$gamethreadimagez,x.bmp"}) {
    auto bitmap = engine_->data.LoadGameData(name);
    ASSERT_TRUE(bitmap) << name;
    EXPECT_EQ(bitmap->View().substr(0, 2), "BM") << name;
  }
  EXPECT_FALSE(engine_->data.LoadGameData("$$$gamethreadimage,2.bmp"));
  EXPECT_FALSE(engine_->data.LoadGameData("$$$gamethreadimage,0.png"));
}

// Under a freeze the display shows the frozen picture, not the live screen below it.
TEST_F(EngineControllerTest, AThreadImageIsThePresentedFrameAtTheGamesSize) {
  StartGame("", std::string(kGameDat) + "ScreenWidth=64\nScreenHeight=48\n");
  TNaxGraphic& compositor =
      *static_cast<CompositorStage&>(*controller_->GameScript().Collaborators().stage).Compositor();
  compositor.SetBackground(0x336699);
  NextFrame();
  // Frozen with the first frame's 0x336699 background, so the later 0x996633 change does not show.
  compositor.Freeze(TNaxGraphic::kFullScreen);
  compositor.SetBackground(0x996633);
  NextFrame();
  auto bitmap = engine_->data.LoadGameData("$$$gamethreadimage,0.bmp");
  ASSERT_TRUE(bitmap);
  TARGB8888 capture;
  ASSERT_TRUE(capture.LoadFromStream(*bitmap, "capture.bmp").Loaded());
  ASSERT_EQ(capture.Width(), 64);
  ASSERT_EQ(capture.Height(), 48);
  const auto frame = static_cast<platform::HeadlessDisplay&>(platform_->display()).LastFrame();
  ASSERT_EQ(frame.size(), 64u * 48u);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // The capture matches the presented frame with alpha forced opaque.
      ASSERT_EQ(capture.Pixel(x, y), frame[size_t(y * 64 + x)] | 0xFF000000u) << x << "," << y;
    }
  }
  EXPECT_EQ(capture.Pixel(63, 47), 0xFF336699u);
}

TEST_F(EngineControllerTest, FileImportReadsAFileFromOutsideTheGame) {
  StartGame("");
  TempFolder outside;
  WriteFixture(outside.path() / "note.txt", "outside");
  auto stream =
      engine_->data.LoadGameData("$$$fileimport," + (outside.path() / "note.txt").string());
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->View(), "outside");
  // A missing outside file resolves to an empty name.
  EXPECT_EQ(engine_->data.ResolveGameData("$$$fileimport,/no/such/file"), "");
}

// The header time of a save file in the write root, or -1 when it does not read.
double SaveTime(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  TNaxSaveData save(52846);
  return save.ReadFile(bytes, false, false) ? save.Header().time : -1;
}

TEST_F(EngineControllerTest, QuickSavesFillTheFreeSlotsThenOverwriteTheOldest) {
  // Three quick saves 100 apart with two slots: slots 0 and 1 fill first, then the third
  // overwrites slot 0, so slot 0 holds the later time.
  StartGame("\\req,16\n\\wait,100\n\\req,16\n\\wait,100\n\\req,16",
            std::string(kGameDat) + "QuickSaveCount=2\n");
  for (int i = 0; i < 20; ++i) NextFrame();
  const std::filesystem::path folder = root_.path() / "SaveData";
  const double first = SaveTime(folder / "QuickSaveData0.svd");
  const double second = SaveTime(folder / "QuickSaveData1.svd");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_GT(first, second) << "the third quick save went over the oldest, slot 0";
  EXPECT_FALSE(std::filesystem::exists(folder / "QuickSaveData2.svd"));
  EXPECT_EQ(controller_->Mode(), EngineMode::kGameThread);
  // The thumbnail as a virtual picture, 128 × 96 in 16 bits.
  auto thumbnail = engine_->data.LoadGameData("$$$SaveImage,QuickSaveData1.svd.bmp");
  ASSERT_TRUE(thumbnail);
  // 128 × 96 × 2 bytes = 24576, plus a 54-byte bitmap header, makes 24630.
  EXPECT_EQ(thumbnail->Size(), 24630u);
  EXPECT_FALSE(engine_->data.LoadGameData("$$$saveimage,QuickSaveData2.svd.bmp"));
  // A name that climbs out with `..` is refused.
  EXPECT_FALSE(engine_->data.LoadGameData("$$$saveimage,..\\SaveData\\QuickSaveData1.svd.bmp"));
}

TEST_F(EngineControllerTest, SharedVariablesOutliveTheRunAndTheSelectionSaveLoads) {
  // The game saves, changes g and asks for the selection load once (a game without the
  // box's text loads without asking).
  const std::string top =
      "\\gvar,int,g\n\\svar,int,runs,loads\n\\cal,runs=runs+1\n\\cal,g=10\n\\scp,dat\n"
      "\\s,\"SelectSaveData.svd\"\n\\cal,loads=loads+1\n\\if,loads==1\n\\cal,g=20\n\\req,18\n\\fi";
  StartGame(top);
  for (int i = 0; i < 5; ++i) NextFrame();
  TNaxScript& game = controller_->GameScript();
  EXPECT_EQ(game.Evaluate("g").integer, 10);
  EXPECT_EQ(game.Evaluate("loads").integer, 2);
  EXPECT_EQ(game.Evaluate("runs").integer, 1);
  EXPECT_TRUE(engine_->errors.Lines().empty());

  StartGame(top);  // the same write root: the system data of the first run is read back
  NextFrame();
  EXPECT_EQ(controller_->GameScript().Evaluate("runs").integer, 2);
}

}  // namespace
}  // namespace nax
