/*
 * Tests how engine data names are normalized and looked up. NormalizeDataName turns slashes into
 * backslashes, folds ".." into the part before it and drops leading separators. It does not split
 * inside quotes or brackets, or at the trail byte of a Shift-JIS character. DataLookupTest builds
 * a game folder with numbered data folders, files beside them and a file outside. FindDataRoots
 * must succeed before LoadGameData, ResolveGameData or DataRelativeName find anything. Once the
 * OnDataExists and OnDataLoad hooks are set, they answer names that the data folders miss.
 * DiscLookupTest writes a mount table so that an optical disc adds a second root.
 */
#include "data/data_lookup.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax {
namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFixture;
using text::operator""_sj;

TEST(NormalizeDataName, FollowsTheEngineRules) {
  struct Row {
    std::string_view name;
    std::string_view normal;
  };
  // "a\\..\\..\\b" gives "..\\b" because the first ".." folds away "a" and the second has nothing
  // left to fold into.
  const Row rows[] = {
      {"System/Log/../etc/Message.Dat", "System\\etc\\Message.Dat"},
      {"a\\\\b", "a\\b"},  // a doubled backslash collapses
      {"a//b", "a\\\\b"},  // a doubled slash does not
      {"a/\\b", "a\\b"},
      {"\\/\\x.txt", "x.txt"},     // leading separators go
      {"..\\x.txt", "..\\x.txt"},  // nothing to fold a leading ".." into
      {"a\\..\\..\\b", "..\\b"},
      {"a\\b\\..\\..\\c", "c"},  // the scan resumes at the removed predecessor
      {"..\\..\\a\\..\\b", "..\\..\\b"},
      {"\"q\\..\"\\b", "\"q\\..\"\\b"},  // no split inside quotes
      {"(a\\..)\\b", "(a\\..)\\b"},      // nor inside brackets
      {"\x83\x5C\\\\x", "\x83\x5C\\x"},  // ソ's 0x5C is no separator
      {"a\\\x83\x5C\\..\\b", "a\\b"},
      {"", ""},
  };
  // The raw name is printed on failure so the failing row can be found.
  for (const Row& row : rows) EXPECT_EQ(NormalizeDataName(row.name), row.normal) << row.name;
}

// A game folder with mixed-case and Shift-JIS names, a file beside it and one outside it.
class DataLookupTest : public ::testing::Test {
 protected:
  // Data2 and DATA7 both hold the same name under different case, data16 lies outside the accepted
  // numbers, and data0 holds a real file whose name starts with "$$$". The mounts file is not
  // written here, so tests on this fixture see no disc.
  void SetUp() override {
    Put("gamedata/Data2/Same.txt", "two");
    Put("gamedata/DATA7/SAME.TXT", "seven");
    Put("gamedata/data0/画像/ソース.txt", "sjis");
    Put("gamedata/data0/$$$fileimport,real.txt", "real file wins");
    Put("gamedata/data3/scr/a.s", "script");
    Put("gamedata/data16/x.txt", "no such data folder");
    Put("Beside.txt", "beside");
    Put("beside.s", "script beside");
    WriteFixture(temp_.path() / "outside.txt", "outside");
    // An ASSERT in SetUp ends the test before any lookup runs on a missing file system.
    files_ = platform::FileSystem::Open(game(), temp_.path() / "write", nullptr);
    ASSERT_TRUE(files_);
    lookup_ = std::make_unique<DataLookup>(*files_, MountsFile());
  }

  std::filesystem::path game() const { return temp_.path() / "game"; }
  std::string MountsFile() const { return (temp_.path() / "mounts").native(); }
  // Names are written to disk in UTF-8, while lookups pass Shift-JIS names built with _sj.
  void Put(const std::string& utf8Name, std::string_view contents) {
    WriteFixture(game() / utf8Name, contents);
  }
  // Returns "(none)" when no stream comes back, a text that no fixture file contains.
  std::string Load(std::string_view name) const {
    std::unique_ptr<MemoryStream> stream = lookup_->LoadGameData(name);
    return stream ? std::string(stream->View()) : "(none)";
  }

  TempFolder temp_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<DataLookup> lookup_;
};

TEST_F(DataLookupTest, HigherDataFoldersWinAndNamesMatchIgnoringCase) {
  // DataRoot keeps the caller's spelling even though the folder on disk is "gamedata".
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  EXPECT_EQ(lookup_->DataRoot(), "GameData\\");
  // DATA7 wins over Data2 because the higher folder number is searched first, and the name matches
  // in any case.
  EXPECT_EQ(Load("same.txt"), "seven");
  EXPECT_EQ(Load("/Same.TXT"), "seven");
  // Leading separators are dropped and the caller's case is kept.
  EXPECT_EQ(lookup_->ResolveGameData("//SAME.txt"), "SAME.txt");
  EXPECT_EQ(Load("画像/ソース.txt"_sj), "sjis");
  EXPECT_EQ(lookup_->ResolveGameData("画像\\ソース.TXT"_sj), "画像\\ソース.TXT"_sj);
  // x.txt exists only in data16, which is never searched.
  EXPECT_EQ(Load("x.txt"), "(none)");
  EXPECT_EQ(lookup_->ResolveGameData(""), "");
  EXPECT_EQ(lookup_->LoadGameData("same.txt")->Position(), 0u);
}

TEST_F(DataLookupTest, DataFolderNumbersRunFrom0To15) {
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  // data1 and data15 are absent. Neither -1 nor 16 is an accepted number, even though data16
  // exists on disk.
  for (int number : {0, 2, 3, 7}) EXPECT_TRUE(lookup_->DataFolderExists(number)) << number;
  for (int number : {-1, 1, 15, 16}) EXPECT_FALSE(lookup_->DataFolderExists(number)) << number;
  // After a reset, nothing is found until FindDataRoots succeeds again.
  lookup_->ResetDataRoots();
  EXPECT_FALSE(lookup_->DataFolderExists(7));
  EXPECT_EQ(Load("same.txt"), "(none)");
  EXPECT_FALSE(lookup_->FindDataRoots("NoData\\", ""));
}

TEST_F(DataLookupTest, FilesBesideTheGameLoadOnlyBeforeTheHooksAndNeverAsScripts) {
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  // Before any hook is set, a file beside the data root loads.
  EXPECT_EQ(Load("beside.txt"), "beside");
  EXPECT_EQ(lookup_->ResolveGameData("beside.s"), "beside.s");
  // A file beside the data root resolves, but a ".s" script never loads from there, in any case.
  EXPECT_EQ(Load("beside.s"), "(none)");
  EXPECT_EQ(Load("BESIDE.S"), "(none)");

  std::vector<std::string> asked;
  // Records every name passed to OnDataExists, which accepts only "$$$" names.
  lookup_->OnDataExists = [&](const std::string& name) {
    asked.push_back(name);
    return name.starts_with("$$$");
  };
  lookup_->OnDataLoad = [](const std::string& name) -> std::unique_ptr<MemoryStream> {
    if (!name.starts_with("$$$")) return nullptr;
    return std::make_unique<MemoryStream>("virtual " + name);
  };
  EXPECT_EQ(Load("beside.txt"), "(none)");
  EXPECT_EQ(Load("same.txt"), "seven");
  // The hook receives the normalized name, with slashes already turned into backslashes.
  EXPECT_EQ(Load("$$$fileimport,/tmp/x.txt"), "virtual $$$fileimport,\\tmp\\x.txt");
  // OnDataExists still sees this name (it is listed in asked), but no script is loaded through the
  // hooks.
  EXPECT_EQ(Load("$$$fileimport,/tmp/x.s"), "(none)");  // scripts only from the data folders
  // The real file in data0 is found, ignoring case, before the hooks are asked.
  EXPECT_EQ(Load("$$$FileImport,Real.txt"), "real file wins");
  EXPECT_EQ(lookup_->ResolveGameData("missing.txt"), "");
  // Only these three names reached OnDataExists; same.txt and the real "$$$" file never did.
  EXPECT_EQ(asked, (std::vector<std::string>{"$$$fileimport,\\tmp\\x.txt",
                                             "$$$fileimport,\\tmp\\x.s", "missing.txt"}));
}

TEST_F(DataLookupTest, NamesNeverReachOutsideTheGameFolder) {
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  // Each name climbs above the game folder. In the quoted and bracketed forms the ".." inside is
  // not folded, so the ".." parts outside them are what leave the folder.
  const std::string_view names[] = {
      "..\\outside.txt",
      "..\\..\\..\\..\\outside.txt",
      "a\\..\\..\\outside.txt",
      "\"x\\..\"\\..\\..\\..\\..\\outside.txt",
      "(\\..\\..\\..\\..)\\outside.txt",
  };
  for (std::string_view name : names) {
    EXPECT_EQ(lookup_->ResolveGameData(name), "") << name;
    EXPECT_EQ(Load(name), "(none)") << name;
  }
  // An absolute path to the same file is refused as well.
  std::string absolute = (temp_.path() / "outside.txt").native();
  EXPECT_EQ(Load(absolute), "(none)");
}

TEST_F(DataLookupTest, DataRelativeNameOfADroppedFile) {
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  // Native paths are UTF-8; they are converted to CP932 because DataRelativeName works on
  // engine-encoded names.
  auto relativeName = [&](const std::filesystem::path& path) {
    return lookup_->DataRelativeName(text::Utf8ToCp932(path.native()));
  };
  EXPECT_EQ(relativeName(game() / "gamedata/data3/scr/a.s"), "scr\\a.s");
  EXPECT_EQ(relativeName(game() / "gamedata/data0/画像/ソース.txt"), "画像\\ソース.txt"_sj);
  // The "data3/.." step is folded first, so the file counts as part of DATA7.
  EXPECT_EQ(relativeName(game() / "gamedata/data3/../DATA7/SAME.TXT"), "SAME.TXT");
  // data16 is not a data folder, and files beside or outside the game folder have no data-relative
  // name.
  EXPECT_EQ(relativeName(game() / "gamedata/data16/x.txt"), "");
  EXPECT_EQ(relativeName(game() / "Beside.txt"), "");
  EXPECT_EQ(relativeName(temp_.path() / "outside.txt"), "");
  // A name relative to the game folder, with forward slashes and mixed case, gives the same result
  // as the full path.
  EXPECT_EQ(lookup_->DataRelativeName("GameData/Data3/scr/a.s"), "scr\\a.s");
  // Climbing out of data3 and then out of the data root gives an empty name.
  EXPECT_EQ(lookup_->DataRelativeName("GameData\\data3\\..\\..\\x.s"), "");
}

// Optical discs come from the mount table; other file systems there are ignored.
class DiscLookupTest : public DataLookupTest {
 protected:
  // Both mounts hold a game folder with data1, but only the iso9660 entry counts as a disc.
  void SetUp() override {
    DataLookupTest::SetUp();
    WriteFixture(HardDisk() / "Game/data1/disc.txt", "not a disc");
    WriteFixture(Disc() / "GAME/data1/Disc.txt", "disc one");
    WriteFixture(Disc() / "GAME/data9/same.txt", "disc nine");
    WriteFixture(Disc() / "GAME/data7/same.txt", "disc seven");
    // The lines follow the /proc/mounts layout, where a space in a mount point is written as \040.
    WriteFixture(MountsFile(), "/dev/sda1 " + Escaped(HardDisk()) + " ext4 rw 0 0\n" + "/dev/sr0 " +
                                   Escaped(Disc()) + " iso9660 ro 0 0\n");
  }
  std::filesystem::path HardDisk() const { return temp_.path() / "hd"; }
  std::filesystem::path Disc() const { return temp_.path() / "my disc"; }
  // Turns "my disc" into "my\040disc"; every other character is copied unchanged.
  static std::string Escaped(const std::filesystem::path& path) {
    std::string escaped;
    for (char c : path.native()) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
    return escaped;
  }
};

TEST_F(DiscLookupTest, TheDiscIsASecondRootBelowTheDataRootOfTheSameNumber) {
  // The second argument names the game folder to look for on each disc, found here under "GAME"
  // ignoring case.
  ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", "game"));
  std::string discRoot = text::Utf8ToCp932(std::filesystem::canonical(Disc()).native());
  // The canonical disc path followed by the folder name as the caller spelled it.
  EXPECT_EQ(lookup_->AlternateRoot(), discRoot + "/game\\");
  // data1 and data9 exist only on the disc.
  EXPECT_TRUE(lookup_->DataFolderExists(1));
  EXPECT_TRUE(lookup_->DataFolderExists(9));
  EXPECT_EQ(Load("disc.txt"), "disc one");
  // The disc's data9 outranks the data root's DATA7: the folder number decides across both roots.
  EXPECT_EQ(Load("same.txt"), "disc nine");
  std::filesystem::remove_all(Disc() / "GAME/data9");
  EXPECT_EQ(Load("same.txt"), "seven");  // the data root's 7 before the disc's 7
  // A file on the disc gets no data-relative name.
  EXPECT_EQ(lookup_->DataRelativeName(discRoot + "/GAME/data1/Disc.txt"), "");

  // Returns the canonical mount point, "/" and the folder as given. The hard disk's Game\data1 is
  // ignored because its entry is not iso9660.
  EXPECT_EQ(FindFolderOnCdromDrives(*files_, "Game\\data1", MountsFile()),
            discRoot + "/Game\\data1");
  EXPECT_EQ(FindFolderOnCdromDrives(*files_, "Game\\data2", MountsFile()), "");
  // A missing mounts file yields no disc.
  EXPECT_EQ(FindFolderOnCdromDrives(*files_, "Game", temp_.path().native() + "/no-mounts"), "");
}

TEST_F(DiscLookupTest, ADiscAloneFindsDataButLeavesTheDataRootEmpty) {
  // A disc alone is enough for FindDataRoots to succeed, even with the separators around "GAME".
  ASSERT_TRUE(lookup_->FindDataRoots("NoData\\", "\\GAME\\"));
  EXPECT_EQ(lookup_->DataRoot(), "");
  EXPECT_EQ(Load("disc.txt"), "disc one");
  // The failed search also clears the alternate root.
  EXPECT_FALSE(lookup_->FindDataRoots("NoData\\", "OtherGame"));
  EXPECT_EQ(lookup_->AlternateRoot(), "");
}

}  // namespace
}  // namespace nax
