/*
 * Tests three text-list types that share case-insensitive lookup. TNaxStringList holds each text
 * once, ignoring case, and refuses saved streams whose counts or lengths the bytes cannot hold.
 * TNaxPath adds a trailing backslash to each folder and resolves a name by trying it bare and then
 * under each folder through an injected existence test, reporting chosen names to a file log.
 * TNaxPath also saves its items and a lock flag. TFileIOLib loads a text file through a
 * DataLookup, splits it into lines under mixed line endings and looks up `key=value` lines; its
 * saved state names the file and reloads it.
 */
#include "data/path_list.h"

#include <gtest/gtest.h>

#include <set>

#include "data/data_lookup.h"
#include "data/file_io.h"
#include "tests/data/byte_digest.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax {
namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFixture;
using text::operator""_sj;

// Copies the list through Count and Item so that a single EXPECT_EQ compares the whole contents
// and their order.
std::vector<std::string> Items(const TNaxStringList& list) {
  std::vector<std::string> items;
  for (size_t i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
  return items;
}

// A second Add that matches ignoring case is dropped and keeps the first spelling. IndexOf and
// Remove also ignore case. Item past the end gives an empty string rather than failing.
TEST(StringList, HoldsEachTextOnceIgnoringCase) {
  TNaxStringList list;
  list.Add("Alpha");
  list.Add("ALPHA");
  list.Add("beta");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(list.IndexOf("BETA"), 1);
  EXPECT_EQ(list.IndexOf("gamma"), -1);
  EXPECT_EQ(list.Item(2), "");
  list.Remove("alpha");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"beta"}));
}

// The rows follow the layout the save test confirms: a 4-byte count, then each text as a 2-byte
// length and its bytes. Each row breaks one rule, such as count -1, a count of 3 with one text
// present, or a length of 5 with two bytes after it.
TEST(StringList, RefusesImpossibleOrShortStreams) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  const Row rows[] = {
      {"negative count", std::string("\xFF\xFF\xFF\xFF", 4)},
      {"count beyond the bytes", std::string("\x03\0\0\0\x01\0a", 7)},
      {"text cut short", std::string("\x01\0\0\0\x05\0ab", 8)},
      {"no count", "ab"},
  };
  for (const Row& row : rows) {
    TNaxStringList list;
    list.Add("old");
    MemoryStream in(row.bytes);
    EXPECT_FALSE(list.LoadFromStream(in)) << row.what;
  }
}

// Existing names of a made-up game, and the names the file log was told.
class PathListTest : public ::testing::Test {
 protected:
  // Replaces the file system with lambdas over `existing_` and `logged_`, so Resolve can be
  // checked without touching any files.
  void SetUp() override {
    path_.SetExistsTest([this](const std::string& name) { return existing_.count(name) > 0; });
    path_.SetFileLog([this](const std::string& name) { logged_.push_back(name); });
  }

  // bg01.png exists under both folders and bg02.png exists both bare and under image\bg, so the
  // tests can see which candidate wins.
  std::set<std::string> existing_ = {"image\\bg\\bg01.png", "image\\ev\\bg01.png",
                                     "image\\ev\\ev01.png", "bg02.png", "image\\bg\\bg02.png"};
  std::vector<std::string> logged_;
  TNaxPath path_;
};

TEST_F(PathListTest, NameItselfFirstThenFoldersInOrder) {
  path_.Add("image\\bg");
  path_.Add("Image\\BG\\");  // already present, case ignored
  path_.Add("image\\ev\\");
  EXPECT_EQ(Items(path_), (std::vector<std::string>{"image\\bg\\", "image\\ev\\"}));
  EXPECT_EQ(path_.Resolve("bg01.png", true), "image\\bg\\bg01.png");
  EXPECT_EQ(path_.Resolve("ev01.png", false), "image\\ev\\ev01.png");
  EXPECT_EQ(path_.Resolve("bg02.png", true), "bg02.png");
  EXPECT_EQ(path_.Resolve("none.png", true), "");
  EXPECT_EQ(logged_, (std::vector<std::string>{"image\\bg\\bg01.png", "bg02.png"}));
  path_.Remove("image\\BG");
  EXPECT_EQ(path_.Resolve("bg01.png", false), "image\\ev\\bg01.png");
  path_.SetExistsTest(nullptr);
  EXPECT_EQ(path_.Resolve("bg02.png", false), "");
}

// In Shift-JIS ソ ends in byte 5C, the same byte as a backslash. Add still appends a backslash
// because that 5C is the trail byte of a two-byte character.
TEST_F(PathListTest, AFinalTrailByteIsNoSeparator) {
  path_.Add("ソ"_sj);  // 83 5C
  EXPECT_EQ(path_.Item(0), "ソ\\"_sj);
}

// 13 bytes: a 4-byte count, two items of a 2-byte length plus two bytes each ("b\", "a\"), and one
// lock byte. Loading replaces "stale", and Clear also resets the lock.
TEST_F(PathListTest, SavedListKeepsOrderAndLock) {
  path_.Add("b");
  path_.Add("a");
  path_.SetLocked(true);
  MemoryStream stream;
  path_.SaveToStream(stream);
  EXPECT_EQ(stream.Size(), 4u + 2 * 4 + 1);

  TNaxPath restored;
  restored.Add("stale");
  stream.Seek(0);
  ASSERT_TRUE(restored.LoadFromStream(stream));
  EXPECT_EQ(Items(restored), (std::vector<std::string>{"b\\", "a\\"}));
  EXPECT_TRUE(restored.Locked());
  restored.Clear();
  EXPECT_FALSE(restored.Locked());
  EXPECT_EQ(restored.Count(), 0u);
}

// Saved games of earlier builds must still load: the bytes of a path list never change.
TEST_F(PathListTest, SavedPathKeepsItsBytes) {
  // By the same layout this list saves 4 + (2 + 9) + (2 + 3) + 1 = 21 bytes.
  path_.Add("image\\bg");
  path_.Add("ソ"_sj);
  path_.SetLocked(true);
  MemoryStream stream;
  path_.SaveToStream(stream);
  EXPECT_EQ(testing::ByteDigest(stream.Bytes()), "21:2aaf1e99dea67411");
}

class FileIOTest : public ::testing::Test {
 protected:
  // list.txt mixes CRLF, a bare LF and a bare CR, and holds one key in two cases. DataLookup must
  // find the GameData root before any Load can succeed.
  void SetUp() override {
    WriteFixture(temp_.path() / "game/GameData/data0/text/list.txt",
                 "Name=Alice\r\nname=second\r\nAge=17\nlast line\rnext\r\n");
    WriteFixture(temp_.path() / "game/GameData/data0/text/other.txt", "a=b");
    files_ = platform::FileSystem::Open(temp_.path() / "game", temp_.path() / "write", nullptr);
    ASSERT_TRUE(files_);
    lookup_ = std::make_unique<DataLookup>(*files_, (temp_.path() / "mounts").native());
    ASSERT_TRUE(lookup_->FindDataRoots("GameData\\", ""));
  }

  TempFolder temp_;
  std::unique_ptr<platform::FileSystem> files_;
  std::unique_ptr<DataLookup> lookup_;
};

// A forward slash in the name becomes a backslash, while the case stays as given. Each of the four
// endings closes a line, which gives five lines. Value ignores key case and returns the first
// match, "Alice", not "second". Out-of-range lines, a missing key and a failed Load give empty
// results or keep the old state.
TEST_F(FileIOTest, LoadsLinesAndLooksUpValues) {
  TFileIOLib file(*lookup_);
  ASSERT_TRUE(file.Load("TEXT/list.txt"));
  EXPECT_EQ(file.FileName(), "TEXT\\list.txt");
  EXPECT_EQ(file.Count(), 5u);
  EXPECT_EQ(file.Value("NAME"), "Alice");
  EXPECT_EQ(file.Value("age"), "17");
  EXPECT_EQ(file.Value("missing"), "");
  EXPECT_EQ(file.Line(3), "last line");
  EXPECT_EQ(file.Line(4), "next");
  EXPECT_EQ(file.Line(5), "");
  EXPECT_EQ(file.Line(-1), "");
  EXPECT_FALSE(file.Load("text\\missing.txt"));
  EXPECT_EQ(file.Count(), 5u);  // a failed load keeps the lines
}

// The saved state names the file instead of holding its lines. Loading from it reads the file
// again, so the edit to "a=changed" shows, and it replaces the list.txt lines. A save with nothing
// loaded restores as empty with no name.
TEST_F(FileIOTest, RestoresByLoadingTheFileAgain) {
  TFileIOLib file(*lookup_);
  ASSERT_TRUE(file.Load("text\\other.txt"));
  MemoryStream stream;
  file.SaveToStream(stream);
  WriteFixture(temp_.path() / "game/GameData/data0/text/other.txt", "a=changed");

  TFileIOLib restored(*lookup_);
  restored.Load("text\\list.txt");
  stream.Seek(0);
  ASSERT_TRUE(restored.LoadFromStream(stream));
  EXPECT_EQ(restored.Value("a"), "changed");
  EXPECT_EQ(restored.Count(), 1u);

  MemoryStream empty;
  TFileIOLib cleared(*lookup_);
  cleared.SaveToStream(empty);
  empty.Seek(0);
  ASSERT_TRUE(restored.LoadFromStream(empty));
  EXPECT_EQ(restored.Count(), 0u);
  EXPECT_EQ(restored.FileName(), "");
}

}  // namespace
}  // namespace nax
