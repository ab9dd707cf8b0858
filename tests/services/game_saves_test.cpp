/*
 * Tests TNaxGameSaves on a real interpreter: kGame saves inside a subroutine and later loads that
 * save, so its output shows what a load restores and what it keeps. Further tests cover the save
 * header and 16 by 12 thumbnail, refused file names, payload exchange between interpreters with
 * and without a screen, damaged files, system data with its backup, and the script commands
 * installed by InstallSaveCommands. The fixture wires a virtual clock, label log, backlog and a
 * small compositor stage whose compose hook draws the script, and collects message box texts for
 * Boxes().
 */
#include "services/game_saves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/runtime_random.h"
#include "platform/clock.h"
#include "script/display_objects/overlay_images.h"
#include "services/backlog_records.h"
#include "services/save_commands.h"
#include "services/save_container.h"
#include "shell/script_stage.h"
#include "tests/graphics/objects/animation_fixture.h"
#include "tests/script/interpreter_fixture.h"

namespace nax::testing {
namespace {

// The same key must be used to build and to read a save file; the damaged-file test builds one
// with a different key.
constexpr uint32_t kCodeKey = 52846;

// Runs into @@inner, which saves into "slot.svd" and shows its locals and the others after.
constexpr std::string_view kGame =
    "@@top\n\\svar,int,shared\n\\gvar,int,g\n\\cal,g=5\n\\cal,shared=1\n\\sub,@@inner\n"
    "\\halt\n"
    "@@inner\n\\var,int,loc\n\\cal,loc=7\n\\scp,dat\n\\s,\"slot.svd\"\n\\put,loc,g,shared\n"
    "\\cal,loc=8\n\\cal,g=6\n\\cal,shared=shared+1\n\\if,shared<3\n\\l,\"slot.svd\"\n\\fi\n"
    "\\put,\"done\"\n\\halt\n";

class GameSavesTest : public InterpreterTest {
 protected:
  // The services are set before Build; the compose hook and the saves are set after it, since both
  // use script_.
  void SetUp() override {
    InterpreterTest::SetUp();
    services_.clock = &clock_;
    services_.fileLog = &fileLog_;
    services_.backlog = &backlog_;
    stage_ = std::make_unique<CompositorStage>(
        ImageServices{pictures_.Services(), *lookup_, runtimeRandom_}, 64, 48);
    services_.stage = stage_.get();
    messages_.LoadMessages(text::Utf8ToCp932(
        "ReadSaveFileError=読めません\r\nWriteSaveFileError=書けません\r\nOK=OK"));
    Build();
    stage_->SetComposeHook([this](RowParity rows, bool overlays, int32_t limit) {
      script_->Compose(rows, overlays, limit);
    });
    saves_ = std::make_unique<TNaxGameSaves>(
        *script_, GameSaveServices{*files_, systemDialogs_, messages_, clock_, backlog_, readLog_,
                                   fileLog_, kCodeKey, 16, 12});
    InstallSaveCommands(script_->Types(), *saves_);
  }
  // The saves keep a reference to the script, so they are destroyed first.
  void TearDown() override {
    saves_.reset();
    script_.reset();
  }

  std::filesystem::path SaveFolder() const { return temp_.path() / "write" / "SaveData"; }
  std::vector<uint8_t> ReadBytes(const std::string& name) {
    auto bytes = files_->ReadWrittenFile("SaveData\\" + name);
    // A file that was never written reads as no bytes.
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(files_->WriteFileAtomically("SaveData\\" + name, bytes));
  }
  // Runs kGame up to its first save and the values shown after it.
  void RunToFirstSave() {
    Start(kGame);
    // The step runs to the save, shows 7, 5 and 1, raises shared to 2 and loads, which ends the
    // step back after the save with loc 7 and g 5.
    Step();
    ASSERT_EQ(Trace(), (Lines{"7", "5", "1"})) << "the load ends the step";
    // Now shared is 2, so the script shows it, raises it to 3, skips the load and finishes.
    Step();
    ASSERT_EQ(Trace(), (Lines{"7", "5", "2", "done"}));
    ASSERT_TRUE(Errors().empty());
  }
  // Returns the message box text collected since the last call and starts afresh.
  std::string Boxes() { return std::exchange(boxes_, std::ostringstream{}).str(); }

  platform::VirtualClock clock_;
  TLabelLog fileLog_;
  TNaxLogData backlog_;
  test::AnimationFixture pictures_;
  RuntimeRandom runtimeRandom_{1};
  std::unique_ptr<CompositorStage> stage_;  // the thumbnail's screen
  std::unique_ptr<TNaxGameSaves> saves_;
};

TEST_F(GameSavesTest, ALoadedGameResumesWithItsLocalsAndNewerSharedValues) {
  RunToFirstSave();  // the load in the middle went back to the save with shared kept at 2
  EXPECT_TRUE(saves_->Exists("slot.svd"));
  // A game save also writes the system data and its backup.
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "SystemData.dat"));
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "SystemData.dat.bak"));
  EXPECT_EQ(Boxes(), "");
}

TEST_F(GameSavesTest, AChangedScriptShowsAtTheSavedLabelAndOffset) {
  RunToFirstSave();
  Script("main.s",
         "@@top\n\\halt\n@@inner\n\\var,int,loc\n\\cal,loc=7\n\\scp,dat\n\\s,\"slot.svd\"\n"
         "\\put,\"changed\",loc\n\\halt\n");
  // The load resumes at the saved label and offset in the new script, so the new line right after
  // the save runs.
  ASSERT_TRUE(saves_->LoadGame("slot.svd"));
  Step();
  EXPECT_EQ(Trace(), (Lines{"changed", "7"}));
}

TEST_F(GameSavesTest, HeaderThumbnailAndNamesOfTheSave) {
  RunToFirstSave();
  const std::optional<SaveHeader> header = saves_->ReadHeader("slot.svd");
  ASSERT_TRUE(header);
  const platform::CalendarTime time = platform::CalendarFromDays(header->time);
  // The date comes from the virtual clock.
  EXPECT_EQ(time.year, 2000);
  EXPECT_EQ(time.month, 1);
  EXPECT_EQ(time.day, 1);
  EXPECT_TRUE(header->packed);
  EXPECT_TRUE(header->scrambled);
  const std::optional<std::vector<uint8_t>> thumbnail = saves_->ReadThumbnail("slot.svd");
  ASSERT_TRUE(thumbnail);
  // 54 bytes come before the pixels, then 2 bytes for each of 16 * 12 pixels.
  EXPECT_EQ(thumbnail->size(), 54u + 16 * 12 * 2);

  // Empty names, dot names and names with either separator are refused by save, exists and delete
  // alike.
  for (std::string_view bad : {"", "..", "../slot.svd", "a\\b.svd", "a/b.svd"}) {
    EXPECT_FALSE(saves_->SaveGame(bad, true)) << bad;
    EXPECT_FALSE(saves_->Exists(bad)) << bad;
    EXPECT_FALSE(saves_->Delete(bad)) << bad;
  }
  // With a side of 0 or 4097 the game is still saved with a header, but without a thumbnail.
  for (int side : {0, 4097}) {
    TNaxGameSaves unsized(
        *script_, GameSaveServices{*files_, systemDialogs_, messages_, clock_, backlog_, readLog_,
                                   fileLog_, kCodeKey, side, 12});
    ASSERT_TRUE(unsized.SaveGame("plain.svd", true));
    EXPECT_FALSE(unsized.ReadThumbnail("plain.svd")) << side;
    EXPECT_TRUE(unsized.ReadHeader("plain.svd")) << side;
  }
  // A Shift-JIS pair whose second byte is 0x5C is a character, not a separator.
  EXPECT_TRUE(saves_->SaveGame(text::Utf8ToCp932("表.svd"), true));
  EXPECT_TRUE(saves_->Delete(text::Utf8ToCp932("表.svd")));
}

// An interpreter without a screen or overlay images still writes their pieces whole, so
// its payload loads into one that has them, and back.
TEST_F(GameSavesTest, APayloadWithoutAScreenLoadsWhereThereIsOne) {
  // Copies of the fixture services, one without a stage and overlays, one with its own overlay
  // images.
  ScriptCollaborators bare = services_;
  bare.stage = nullptr;
  bare.overlays = nullptr;
  TNaxScript plain(*lookup_, log_, bare);
  ASSERT_TRUE(plain.Init());
  OverlayImages overlays(ImageServices{pictures_.Services(), *lookup_, runtimeRandom_});
  ScriptCollaborators shown = services_;
  shown.overlays = &overlays;
  TNaxScript full(*lookup_, log_, shown);
  ASSERT_TRUE(full.Init());

  MemoryStream fromPlain, fromFull;
  ASSERT_TRUE(plain.SaveState(fromPlain));
  ASSERT_TRUE(full.SaveState(fromFull));
  fromPlain.Seek(0);
  fromFull.Seek(0);
  EXPECT_TRUE(full.LoadState(fromPlain));
  EXPECT_TRUE(plain.LoadState(fromFull));
}

TEST_F(GameSavesTest, DamagedFilesAreRefusedAndNothingChanges) {
  RunToFirstSave();
  const std::vector<uint8_t> good = ReadBytes("slot.svd");
  ASSERT_GT(good.size(), 2000u);
  // A payload cut inside the variable stores: the file is sound, a piece is not.
  TNaxSaveData cut(kCodeKey);
  ASSERT_TRUE(cut.ReadFile(good, true, true));
  std::vector<uint8_t> payload = cut.Payload();
  // The payload loses its last 2228 bytes, then is packed into a file that is itself well formed.
  payload.resize(payload.size() - 1199 - 1 - 1025 - 3);
  cut.SetPayload(payload);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"flipped header", good},
      {"flipped thumbnail", good},
      {"flipped payload", good},
      {"cut short", {good.begin(), good.begin() + 900}},
      {"cut piece", cut.BuildFile(true, true)},
      {"other key", {}},
  };
  // One flipped bit each in the header, the thumbnail and the payload of an otherwise good file.
  cases[0].bytes[kContainerHeaderSize + 40] ^= 1;
  cases[1].bytes[kContainerHeaderSize + 1100] ^= 1;
  cases[2].bytes[good.size() - 20] ^= 1;
  TNaxSaveData otherKey(kCodeKey + 1);
  otherKey.SetPayload(cut.Payload());
  // A file built with the next key holds a payload that reads as damaged under the fixture key.
  cases[5].bytes = otherKey.BuildFile(true, true);

  // g is changed first, so an unchanged 41 after each failed load shows nothing was restored.
  script_->RunLine("\\cal,g=41");
  for (const Case& c : cases) {
    WriteBytes("bad.svd", c.bytes);
    EXPECT_FALSE(saves_->LoadGame("bad.svd")) << c.what;
    EXPECT_NE(Boxes().find("読めません"), std::string::npos) << c.what;
    EXPECT_EQ(Value("g"), "41") << c.what;
    EXPECT_EQ(Value("shared"), "3") << c.what;
    EXPECT_FALSE(log_.ScriptErrorFlag()) << c.what;
    // Drains the errors of this case so the next one starts empty.
    Errors();
  }
  EXPECT_FALSE(saves_->LoadGame("missing.svd"));
  // Unlike the damaged files, a missing one shows no message box.
  EXPECT_EQ(Boxes(), "") << "a missing file loads nothing, silently";
}

TEST_F(GameSavesTest, SystemDataFallsBackToTheBackupAndLoadsWhole) {
  RunToFirstSave();  // shared is 3, the files hold 2
  readLog_.Set("probe", 99, true);
  // Written with shared at 3 and the probe entry at 99; both must come back below.
  ASSERT_TRUE(saves_->SaveSystemData("SystemData.dat"));
  script_->RunLine("\\cal,shared=9");
  saves_->LoadSystemDataAtStart();
  EXPECT_EQ(Value("shared"), "3");
  EXPECT_EQ(readLog_.Value("probe"), 99);

  std::vector<uint8_t> damaged = ReadBytes("SystemData.dat");
  damaged[kContainerHeaderSize + 20] ^= 1;
  WriteBytes("SystemData.dat", damaged);
  saves_->LoadSystemDataAtStart();
  // The backup still holds shared 1 from the save inside kGame, and the read log there has no
  // probe entry.
  EXPECT_EQ(Value("shared"), "1") << "the backup, written by the save";
  EXPECT_EQ(readLog_.Value("probe"), -1);

  WriteBytes("SystemData.dat.bak", damaged);
  saves_->LoadSystemDataAtStart();
  // With both files damaged the shared variable is gone from the store.
  EXPECT_EQ(Value("shared"), "") << "both bad: the store is empty";
}

TEST_F(GameSavesTest, CommandsQueryAndDeleteSaves) {
  RunToFirstSave();
  script_->RunLine("\\scp,dat\\g,\"slot.svd\"\\cal,g=ResultInt");
  // \g sets ResultInt to 1 when the save exists.
  EXPECT_EQ(Value("g"), "1");
  script_->RunLine("\\scp,dat\\gd,\"slot.svd\"");
  EXPECT_EQ(Value("ResultInt[0]") + "-" + Value("ResultInt[1]") + "-" + Value("ResultInt[2]"),
            "2000-1-1");
  // A load runs right after its piece: the rest of the line is not run.
  script_->RunLine("\\scp,dat\\l,\"slot.svd\"\\cal,g=99");
  // The load returned g to its saved 5 and the \cal after it on the line never ran.
  EXPECT_EQ(Value("g"), "5");
  Step();
  // shared was 3 before the load and stays 3, so the resumed script skips its own load.
  EXPECT_EQ(Trace(), (Lines{"7", "5", "3", "done"}));
  script_->RunLine("\\scp,dat\\d,\"slot.svd\"\\g,\"slot.svd\"\\cal,g=ResultInt");
  EXPECT_EQ(Value("g"), "0");
  EXPECT_FALSE(saves_->Exists("slot.svd"));
  script_->RunLine("\\scp,sdat\\i");
  // \i empties the shared store, so the variable reads as nothing.
  EXPECT_EQ(Value("shared"), "");
  script_->RunLine("\\scp,sdat\\l,\"SystemData.dat\"");
  EXPECT_EQ(Value("shared"), "3") << "as the load wrote it";
}

}  // namespace
}  // namespace nax::testing
