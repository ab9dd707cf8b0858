/*
 * Tests the readers and writers of the engine's settings texts. ReadGameDefinition and
 * ReadSettings fill the game and player parts of a TSystemData, LoadSettingsFile and
 * SaveSettingsFile carry the player part through a platform::FileSystem, and ReadDebugData and
 * WriteDebugData keep an editor command in DebugData.txt. The file tests open the FileSystem over
 * a temporary folder, with "game" as its first folder and "written" as its second. They then check
 * the written files byte by byte. A save rewrites known lines in place, keeps lines it does not
 * know, leaves the old text as a .bak copy and writes no line for most values that equal their
 * defaults.
 */
#include <gtest/gtest.h>

#include "engine/debug_data.h"
#include "engine/game_definition.h"
#include "engine/name_value_file.h"
#include "engine/settings_file.h"
#include "platform/files.h"
#include "tests/platform/temp_folder.h"

namespace nax {
namespace {

using platform::testing::ReadFixture;
using platform::testing::TempFolder;
using platform::testing::WriteFixture;
namespace fs = std::filesystem;

// A side of 0 or less would give an empty or unusable screen: it takes the default.
TEST(GameDefinition, ScreenSidesOutsideTheirRangeAreMended) {
  struct Row {
    const char* width;
    const char* height;
    int32_t expectedWidth, expectedHeight;
  };
  // Above 4096 is lowered to 4096, so 5000 and $7FFFFFFF (2147483647) both give 4096, and 1 is the
  // smallest side kept as it is.
  const Row rows[] = {
      {"0", "-1", 800, 600},           {"-4097", "0", 800, 600}, {"5000", "4096", 4096, 4096},
      {"640", "$7FFFFFFF", 640, 4096}, {"1", "1", 1, 1},
  };
  for (const Row& row : rows) {
    // A fresh record for each row, so no value from an earlier row can pass the check.
    TSystemData record;
    ReadGameDefinition(record, std::string("ScreenWidth=") + row.width +
                                   "\r\nScreenHeight=" + row.height + "\r\n");
    EXPECT_EQ(record.game.screenWidth, row.expectedWidth) << row.width;
    EXPECT_EQ(record.game.screenHeight, row.expectedHeight) << row.height;
  }
}

TEST(GameDefinition, ReadsOnlyExactNamesAndTheDocumentedValueForms) {
  TSystemData record;
  EXPECT_EQ(record.game.gameTitle, "UnTitled");
  // "ConfigStartupSkip=1" is no Boolean form, so that field keeps its fallback, false here.
  ReadGameDefinition(record,
                     "ScreenWidth = 1024\r\n"
                     "ScreenHeight=720\r\n"
                     "CodeKey=16777217\r\n"
                     "ConfigStartupSkip=1\r\n"
                     "configsoundtab=false\r\n"
                     "ConfigForceWindowMode=true\r\n"
                     "QuickSaveCount=$10\r\n"
                     "DLLObject[3]= my plugin.dll , 7 \r\n"
                     "DLLObject[4]=other.dll\r\n");
  const GameDefinition& game = record.game;
  EXPECT_EQ(game.screenWidth, 800);  // "ScreenWidth " is not the key
  EXPECT_EQ(game.screenHeight, 720);
  // 16777217 is 2^24 + 1, so keeping the low 24 bits leaves 1.
  EXPECT_EQ(game.codeKey, 1);  // low 24 bits
  EXPECT_FALSE(game.configStartupSkip);
  EXPECT_FALSE(game.configSoundTab);
  EXPECT_TRUE(game.configForceWindowMode);
  // "$10" is hexadecimal, 16.
  EXPECT_EQ(game.quickSaveCount, 16);
  EXPECT_EQ(game.gameTitle, "");  // a missing title is empty, not "UnTitled"
  // Spaces are dropped even inside the file name, and from the text after the comma; a slot with
  // no comma gets an empty second field, and slots never named stay default-constructed.
  EXPECT_EQ(game.dllObjects[3], (PluginSlot{"myplugin.dll", "7"}));
  EXPECT_EQ(game.dllObjects[4], (PluginSlot{"other.dll", ""}));
  EXPECT_EQ(game.dllObjects[0], PluginSlot{});
}

TEST(PlayerSettings, MissingKeysTakeTheFileDefaultsNotTheBuiltInOnes) {
  TSystemData record;
  record.settings.fpsLimit = 60;
  ReadSettings(record,
               "Font[2].Name=none\r\nFont[3].Name=IPAGothic\r\nFont[3].StyleColor=$00FF80\r\n");
  // The whole record is compared, so a field missing from the text must take the file default and
  // not keep what was there, as with fpsLimit set to 60 above; font AA 1, messageSpeed 20 and
  // autoPlayClickTime 3000 are the defaults that differ from PlayerSettings' own.
  PlayerSettings expected;
  for (FontSetting& font : expected.fonts) font.aa = 1;
  expected.fonts[3] = {"IPAGothic", 0, 1, 0x00FF80};
  expected.messageSpeed = 20;
  expected.autoPlayClickTime = 3000;
  EXPECT_EQ(record.settings, expected);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    fs::create_directories(temp_.path() / "game");
    std::string error;
    // The "game" folder is created first and given as the first folder; the player's files are
    // then found and written under "written".
    files_ = platform::FileSystem::Open(temp_.path() / "game", temp_.path() / "written", &error);
  }
  // Where the FileSystem puts a written file, so the test can write fixtures there or read results
  // back.
  fs::path Written(std::string_view name) const { return temp_.path() / "written" / name; }

  TempFolder temp_;
  std::unique_ptr<platform::FileSystem> files_;
};

TEST_F(SettingsFileTest, SavingKeepsThePlayersLinesAndThePreviousFileAsBackup) {
  // "fpslimit" in lower case is the line the save must rewrite as FPSLimit in place, and MyTool is
  // unknown to the settings and must survive.
  const std::string previous =
      "; my settings\r\nfpslimit=60\r\nMyTool=on\r\nActorVolume[3]=100\r\nActorMute[4]=1\r\n";
  WriteFixture(Written("GameData/System/config.txt"), previous);
  TSystemData record;
  ASSERT_TRUE(LoadSettingsFile(record, *files_, kPlayerSettingsFile));
  EXPECT_EQ(record.settings.fpsLimit, 60);
  record.settings.fpsLimit = 30;
  record.settings.actorVolume[3] = 255;
  record.settings.actorMute[4] = 0;
  // A volume of 0 differs from the default 255 and so needs a line, while actor 3's 255 and actor
  // 4's mute 0 go back to their defaults and lose theirs.
  record.settings.actorVolume[5] = 0;
  record.settings.fonts[1] = {"IPAPGothic", 5, 2, 0x0000FF};
  ASSERT_TRUE(SaveSettingsFile(record, *files_, kPlayerSettingsFile));

  EXPECT_EQ(ReadFixture(Written("GameData/System/config.txt.bak")), previous);
  std::string saved = ReadFixture(Written("GameData/System/config.txt"));
  // rfind at position 0 tests a prefix: the old lines stay first and in order, and keys the old
  // file lacked follow, starting with FullScreen.
  EXPECT_EQ(saved.rfind("; my settings\r\nFPSLimit=30\r\nMyTool=on\r\nFullScreen=0\r\n", 0), 0u)
      << saved;
  EXPECT_EQ(saved.find("ActorVolume[3]"), std::string::npos);  // 255 is the default: no line
  EXPECT_EQ(saved.find("ActorMute[4]"), std::string::npos);
  // Font slots are written even at their defaults, with "none" as the name of an empty slot,
  // unlike actor volumes and mutes.
  EXPECT_NE(saved.find("\r\nFont[0].Name=none\r\n"), std::string::npos);
  // StyleColor is written in the "$" hexadecimal form, here with six digits.
  EXPECT_NE(saved.find("\r\nFont[1].StyleColor=$0000FF\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nActorVolume[5]=0\r\n"), std::string::npos);

  TSystemData reread;
  ASSERT_TRUE(LoadSettingsFile(reread, *files_, kPlayerSettingsFile));
  // The reload must give back every field changed above, so nothing the save drops is needed by
  // the reader.
  EXPECT_EQ(reread.settings, record.settings);
}

TEST_F(SettingsFileTest, AFirstSaveWritesEveryKeyInItsOrderAndNoBackup) {
  TSystemData record;
  // With no earlier file there is nothing to copy to .bak.
  ASSERT_TRUE(SaveSettingsFile(record, *files_, kPlayerSettingsFile));
  EXPECT_FALSE(fs::exists(Written("GameData/System/config.txt.bak")));
  std::vector<std::string> keys;
  NameValueFile saved(ReadFixture(Written("GameData/System/config.txt")));
  // A key is the text before the first "="; every line of a first save defines one.
  for (const std::string& line : saved.Lines()) {
    keys.push_back(line.substr(0, line.find('=')));
  }
  std::vector<std::string> expected = {"FullScreen", "SurfaceMemory", "ColorMode",
                                       "UseGamePad", "FPSLimit",      "StreamLength",
                                       "Interlace",  "CacheSize",     "MovieDecoder",
                                       "CRCCheck",   "TaskTrayMode",  "ForceDirectSoundMode"};
  // Four lines for each of the kFontSlotCount slots come between the general keys and the volume
  // keys.
  for (int i = 0; i < kFontSlotCount; ++i) {
    for (std::string_view field : {"Name", "Style", "AA", "StyleColor"}) {
      expected.push_back("Font[" + std::to_string(i) + "]." + std::string(field));
    }
  }
  for (std::string_view key :
       {"BGMVolume", "VOICEVolume", "SEVolume", "BGMMute", "VOICEMute", "SEMute", "MessageSpeed",
        "MessageAlpha", "AutoPlayWaitTime", "AutoPlayClickTime"}) {
    expected.emplace_back(key);
  }
  EXPECT_EQ(keys, expected);  // built-in actor volumes and mutes are all defaults: no lines
}

TEST_F(SettingsFileTest, AMissingFileLeavesTheRecordAlone) {
  TSystemData record;
  record.settings.messageSpeed = 7;
  // Unlike ReadSettings, which resets missing keys to file defaults, a missing file makes Load
  // return false and leaves every field alone.
  EXPECT_FALSE(LoadSettingsFile(record, *files_, kPlayerSettingsFile));
  EXPECT_EQ(record.settings.messageSpeed, 7);
}

TEST_F(SettingsFileTest, DebugDataKeepsOtherLinesAndDropsEmptySettings) {
  DebugData data{"old", "old"};
  ReadDebugData(data, *files_);
  EXPECT_EQ(data.editorProgram, "old");  // no file yet
  WriteFixture(Written("DebugData.txt"),
               "Other=1\r\nExcuteScriptApp=vi\r\nExcuteScriptParam=+%%%l\r\n");
  ReadDebugData(data, *files_);
  EXPECT_EQ(data.editorProgram, "vi");
  EXPECT_EQ(data.parameterTemplate, "+%%%l");
  // The empty parameterTemplate removes its line instead of writing "ExcuteScriptParam=", while
  // the unknown Other line is kept.
  data = {"/usr/bin/editor", ""};
  ASSERT_TRUE(WriteDebugData(data, *files_));
  EXPECT_EQ(ReadFixture(Written("DebugData.txt")),
            "Other=1\r\nExcuteScriptApp=/usr/bin/editor\r\n");
}

}  // namespace
}  // namespace nax
