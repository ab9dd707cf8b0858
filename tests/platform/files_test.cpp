/*
 * Exercises FileSystem against a real folder tree built under a temporary folder: each test writes
 * fixtures, opens a FileSystem on the game folder and checks how backslash or slash names in CP932
 * are matched against on-disk entries while ignoring ASCII case. Further tests cover where writes,
 * appends, folder creation and removals land, with or without a separate write root, and which
 * names, symbolic links and outside paths are refused. The rest covers a write that fails part-way
 * under a file-size limit, the sweep of temporaries left by killed writers, and lookups racing
 * with writes on several threads.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/disk_io.h"
#include "tests/largest_allocation.h"
#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

using namespace nax::text;
using testing::ReadFixture;
using testing::TempFolder;
using testing::WriteFixture;
namespace fs = std::filesystem;

// The span borrows the string's storage without copying, so the string passed in must outlive the
// call the span is handed to.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Each test gets its own TempFolder; "game" and "written" sit side by side inside it, so
// temp_.path() / "secret.txt" lies just outside the game folder.
class FileSystemTest : public ::testing::Test {
 protected:
  fs::path Game() const { return temp_.path() / "game"; }
  fs::path WriteRoot() const { return temp_.path() / "written"; }

  // The game folder is created first because opening a missing one fails; without
  // separateWriteRoot the FileSystem gets no write root. On failure the error text is reported and
  // a null pointer is returned.
  std::unique_ptr<FileSystem> Open(bool separateWriteRoot = false) {
    fs::create_directories(Game());
    std::string error;
    auto files = FileSystem::Open(
        Game(), separateWriteRoot ? std::optional(WriteRoot()) : std::nullopt, &error);
    EXPECT_TRUE(files) << error;
    return files;
  }

  // The resolved path relative to the game folder, "<none>" when it does not resolve.
  std::string ResolvedName(const FileSystem& files, std::string_view name) {
    std::optional<fs::path> path = files.Resolve(name);
    // On this POSIX build native() joins components with '/', which is why the expected names
    // below use '/'.
    return path ? path->lexically_relative(files.GameFolder()).native() : "<none>";
  }

  TempFolder temp_;
};

TEST_F(FileSystemTest, MatchesComponentsIgnoringAsciiCaseWithEitherSeparator) {
  WriteFixture(Game() / "GameData/Data0/Script/StartUp.s", "x");
  auto files = Open();
  // Mixed case, mixed separators, a doubled separator and a "." component must all resolve to the
  // same entry.
  for (std::string_view name :
       {"GameData\\Data0\\Script\\StartUp.s", "gamedata\\data0\\script\\startup.s",
        "GAMEDATA/DATA0\\SCRIPT/STARTUP.S", "GameData\\\\.\\Data0\\Script\\StartUp.s"}) {
    EXPECT_EQ(ResolvedName(*files, name), "GameData/Data0/Script/StartUp.s") << name;
  }
  // A trailing separator names the folder; the same name without it is not a file, because the
  // entry is a folder.
  EXPECT_TRUE(files->FolderExists("gamedata\\DATA0\\"));
  EXPECT_FALSE(files->FileExists("gamedata\\DATA0"));
  EXPECT_EQ(AsText(files->ReadFile("gamedata\\data0\\script\\startup.s")), "x");
}

TEST_F(FileSystemTest, JapaneseNamesMatchUtf8AndRawCp932Entries) {
  // 表 and ソ end in 0x5C, the byte of "\": a byte-wise split would cut them in two.
  WriteFixture(Game() / "表示/ソフト.DAT", "utf8");
  // This entry's name on disk is "raw" followed by CP932 bytes, not UTF-8, so lookups must match
  // both encodings of stored names.
  WriteFixture(Game() / ("raw" + "ソフト.dat"_sj), "raw");
  auto files = Open();
  // The request is CP932 with ".dat"; the match is the UTF-8 entry stored as ".DAT", reported with
  // its on-disk spelling.
  EXPECT_EQ(ResolvedName(*files, "表示\\ソフト.dat"_sj), "表示/ソフト.DAT");
  // "RAW" and ".Dat" differ from the raw entry only in ASCII case.
  EXPECT_EQ(AsText(files->ReadFile("RAWソフト.Dat"_sj)), "raw");
}

TEST_F(FileSystemTest, TrailBytesNeverFold) {
  WriteFixture(Game() / "\x83\x41.txt", "a");  // ア as raw CP932
  auto files = Open();
  // After the lead byte 0x83, 0x41 is a trail byte; only the ".TXT" part is compared without
  // regard to case.
  EXPECT_TRUE(files->FileExists("\x83\x41.TXT"));
  EXPECT_FALSE(files->FileExists("\x83\x61.txt"));  // ヂ differs from ア only in a trail byte
}

TEST_F(FileSystemTest, ExactBytesWinThenFirstInSortedOrder) {
  WriteFixture(Game() / "save.dat", "lower");
  WriteFixture(Game() / "SAVE.DAT", "upper");
  WriteFixture(Game() / "Save.dat", "mixed");
  auto files = Open();
  // An exact byte match wins even though the other two entries also match when case is ignored.
  EXPECT_EQ(AsText(files->ReadFile("save.dat")), "lower");
  EXPECT_EQ(AsText(files->ReadFile("Save.dat")), "mixed");
  EXPECT_EQ(AsText(files->ReadFile("sAVE.dAT")), "upper");  // "SAVE.DAT" sorts first
}

TEST_F(FileSystemTest, NamesLeavingTheGameFolderNeverResolve) {
  WriteFixture(temp_.path() / "secret.txt", "secret");
  WriteFixture(Game() / "GameData/in.txt", "in");
  auto files = Open();
  std::string secret = (temp_.path() / "secret.txt").native();
  // Refused forms: parent escapes, a ".." that comes back inside, an absolute POSIX path, a
  // leading backslash, a drive letter, and a name of 17 bytes whose NUL is followed by "x", so
  // stopping at the NUL would find in.txt.
  for (std::string_view name :
       {std::string_view("..\\secret.txt"), std::string_view("GameData/../../secret.txt"),
        std::string_view("GameData\\..\\GameData\\in.txt"), std::string_view(secret),
        std::string_view("\\GameData\\in.txt"), std::string_view("C:\\GameData\\in.txt"),
        std::string_view("GameData\\in.txt\0x", 17)}) {
    EXPECT_FALSE(files->Resolve(name)) << name;
    EXPECT_FALSE(files->ReadWrittenFile(name)) << name;
    EXPECT_FALSE(files->WriteFileAtomically(name, Bytes("x"))) << name;
  }
  // None of the write attempts reached the file outside the game folder.
  EXPECT_EQ(ReadFixture(temp_.path() / "secret.txt"), "secret");
}

TEST_F(FileSystemTest, ListsEntriesInCp932Sorted) {
  WriteFixture(Game() / "d/b.txt", "");
  WriteFixture(Game() / "d/あ.txt", "");
  WriteFixture(Game() / ("d/" + "い.txt"_sj), "");
  fs::create_directories(Game() / "d/A");
  auto files = Open();
  // Every entry comes back in CP932 whichever encoding it has on disk, folders listed with files,
  // all in sorted order.
  std::vector<std::string> expected = {"A", "b.txt", Utf8ToCp932("あ.txt"), Utf8ToCp932("い.txt")};
  // "D" finds the folder "d" by ignoring case.
  EXPECT_EQ(files->ListFolder("D"), expected);
  // A missing folder lists as empty rather than failing.
  EXPECT_TRUE(files->ListFolder("missing").empty());
}

TEST_F(FileSystemTest, SeesFilesAddedAndRemovedWhileRunning) {
  fs::create_directories(Game() / "data");
  auto files = Open();
  EXPECT_FALSE(files->FileExists("data\\new.txt"));
  // A listing of a folder unchanged for a while is trusted until the folder's time moves.
  auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Backdating the folder makes its listing look settled, so it is trusted from here on.
  fs::last_write_time(Game() / "data", past);
  EXPECT_FALSE(files->FileExists("data\\new.txt"));
  // Creating the file moves the folder's modification time, so the next lookup relists and finds
  // it under another case.
  WriteFixture(Game() / "data/New.txt", "n");
  EXPECT_TRUE(files->FileExists("data\\new.txt"));
  // Backdated again, the trusted listing now includes the new file.
  fs::last_write_time(Game() / "data", past);
  EXPECT_TRUE(files->FileExists("data\\new.txt"));
  // The removal moves the folder time once more, so the file is seen to be gone.
  fs::remove(Game() / "data/New.txt");
  EXPECT_FALSE(files->FileExists("data\\new.txt"));
}

TEST_F(FileSystemTest, WritesReuseTheExistingEntryWhateverItsCase) {
  auto files = Open();
  ASSERT_TRUE(files->WriteFileAtomically("SaveData\\SAVE01.svd", Bytes("one")));
  // The second write, in another case, replaces the first entry instead of adding a second file.
  ASSERT_TRUE(files->WriteFileAtomically("savedata\\save01.SVD", Bytes("two")));
  ASSERT_TRUE(files->AppendToFile("ERRORLOG.txt", Bytes("a")));
  // Both appends go to the one entry, giving "ab".
  ASSERT_TRUE(files->AppendToFile("errorlog.TXT", Bytes("b")));
  // Intermediate folders are created along the way; the later call in other case finds "Sub"
  // already there and succeeds.
  ASSERT_TRUE(files->CreateFolder("savedata\\Sub\\Deeper"));
  EXPECT_TRUE(files->CreateFolder("SAVEDATA\\sub"));
  std::vector<std::string> expected = {"SAVE01.svd", "Sub"};
  // One file and one folder, each keeping the spelling of its first creation.
  EXPECT_EQ(files->ListWrittenFolder("SaveData"), expected);
  EXPECT_EQ(ReadFixture(Game() / "SaveData/SAVE01.svd"), "two");
  EXPECT_EQ(ReadFixture(Game() / "ERRORLOG.txt"), "ab");
  EXPECT_TRUE(fs::is_directory(Game() / "SaveData/Sub/Deeper"));
  EXPECT_TRUE(files->RemoveFile("SAVEDATA\\save01.svd"));
  EXPECT_FALSE(files->WrittenFileExists("SaveData\\SAVE01.svd"));
  // The file was removed through a differently cased name, so a second removal finds nothing and
  // fails.
  EXPECT_FALSE(files->RemoveFile("SaveData\\SAVE01.svd"));
}

TEST_F(FileSystemTest, WrittenNamesAreUtf8OnDiskUnlessCp932CannotMapThem) {
  auto files = Open();
  ASSERT_TRUE(files->WriteFileAtomically("セーブ\\表.svd"_sj, Bytes("s")));
  // A name written in CP932 appears on disk as UTF-8.
  EXPECT_EQ(ReadFixture(Game() / "セーブ/表.svd"), "s");
  ASSERT_TRUE(files->WriteFileAtomically("\x80.dat", Bytes("a")));
  ASSERT_TRUE(files->WriteFileAtomically("\xA0.dat", Bytes("b")));
  // This name is found on disk under exactly the raw bytes it was written with; the next one is
  // only checked by reading it back with the extension in another case.
  EXPECT_EQ(ReadFixture(Game() / "\x80.dat"), "a");
  EXPECT_EQ(AsText(files->ReadWrittenFile("\xA0.DAT")), "b");
}

TEST_F(FileSystemTest, SeparateWriteRootIsReadFirstAndLeavesTheGameFolderAlone) {
  WriteFixture(Game() / "GameData/System/config.txt", "shipped");
  WriteFixture(Game() / "SaveData/shipped.svd", "");
  auto files = Open(/*separateWriteRoot=*/true);
  EXPECT_EQ(files->WritableRoot(), WriteRoot());
  // Nothing is written yet, so ReadWrittenFile falls back to the shipped copy in the game folder.
  EXPECT_EQ(AsText(files->ReadWrittenFile("gamedata\\system\\config.txt")), "shipped");
  // The write lands in the write root under the name as given, "Config.txt"; the shipped file
  // stays as it was and later reads prefer the player's copy.
  ASSERT_TRUE(files->WriteFileAtomically("GameData\\System\\Config.txt", Bytes("player")));
  EXPECT_EQ(AsText(files->ReadWrittenFile("gamedata\\system\\CONFIG.txt")), "player");
  EXPECT_EQ(ReadFixture(Game() / "GameData/System/config.txt"), "shipped");
  EXPECT_EQ(ReadFixture(WriteRoot() / "GameData/System/Config.txt"), "player");
  ASSERT_TRUE(files->WriteFileAtomically("savedata\\SHIPPED.svd", Bytes("mine")));
  ASSERT_TRUE(files->WriteFileAtomically("savedata\\other.svd", Bytes("")));
  // The listing merges both roots: the shipped "shipped.svd" and the written "SHIPPED.svd" appear
  // once, in the write root's spelling.
  std::vector<std::string> expected = {"SHIPPED.svd", "other.svd"};
  EXPECT_EQ(files->ListWrittenFolder("SaveData"), expected);
}

// A file-size limit makes write() fail part-way, as a full disk would.
class FileSizeLimit {
 public:
  // Saves the current limit, ignores SIGXFSZ so that passing the limit makes write() fail with
  // EFBIG instead of ending the process, then lowers only the soft limit, which needs no privilege
  // and can be raised back.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the soft limit before the signal handler, so no further write can raise SIGXFSZ once
  // it is no longer ignored.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  auto files = Open();
  ASSERT_TRUE(files->WriteFileAtomically("SaveData\\slot.svd", Bytes("old save")));
  // 64 KiB is far over the 4096-byte limit, so the replacement fails part-way.
  std::string large(1 << 16, 'n');
  {
    // The limit is lifted at the end of this block, before the checks below read and list files.
    FileSizeLimit limit(4096);
    EXPECT_FALSE(files->WriteFileAtomically("SaveData\\slot.svd", Bytes(large)));
  }
  // The old contents are intact because the replacement never took the real file's place.
  EXPECT_EQ(ReadFixture(Game() / "SaveData/slot.svd"), "old save");
  std::vector<std::string> expected = {"slot.svd"};
  // Only the real save is listed: no leftover temporary remains from the failed write.
  EXPECT_EQ(files->ListWrittenFolder("SaveData"), expected);
}

TEST_F(FileSystemTest, OutsidePathsAndGameRelativeNames) {
  WriteFixture(temp_.path() / "外.txt", "outside");
  WriteFixture(Game() / "GameData/data0/開始.s", "");
  auto files = Open();
  std::string outside = Utf8ToCp932((temp_.path() / "外.txt").native());
  EXPECT_EQ(AsText(files->ReadOutsideFile(outside)), "outside");
  // A bare name is taken relative to the game folder, where there is no such file.
  EXPECT_FALSE(files->ReadOutsideFile("外.txt"_sj));
  // An absolute CP932 path inside the game folder becomes a backslash-separated name relative to
  // it.
  EXPECT_EQ(files->GameRelativeName(Utf8ToCp932((Game() / "GameData/data0/開始.s").native())),
            "GameData\\data0\\開始.s"_sj);
  EXPECT_FALSE(files->GameRelativeName(outside));
  // Paths outside, paths whose ".." leads out, and the game folder itself give no name.
  EXPECT_FALSE(files->GameRelativeName(Utf8ToCp932((Game() / "../外.txt").native())));
  EXPECT_FALSE(files->GameRelativeName(Utf8ToCp932(Game().native())));
}

// Only regular files within the size bound are imported; telling whether one exists reads
// nothing, and a FIFO is refused at once rather than waited on.
TEST_F(FileSystemTest, OutsideFilesAreBoundedRegularFilesAndRelativeNamesStayInTheGame) {
  WriteFixture(Game() / "Pictures/Title.png", "picture");
  WriteFixture(temp_.path() / "beside.txt", "beside");
  const fs::path large = temp_.path() / "large.bin";
  WriteFixture(large, "");
  // One byte over the bound, so this file must be refused.
  fs::resize_file(large, FileSystem::kMaxOutsideFileBytes + 1);  // sparse: no disk used
  const fs::path fifo = temp_.path() / "fifo";
  // Opening a FIFO for reading would block until a writer came, so refusing it shows the file type
  // is checked before any read.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto files = Open();

  EXPECT_EQ(AsText(files->ReadOutsideFile("pictures\\title.png")), "picture");
  EXPECT_TRUE(files->OutsideFileExists("pictures/TITLE.png"));
  // A parent escape, a folder, an oversized file and a FIFO are each refused by both the existence
  // check and the read.
  for (const std::string& refused :
       {std::string("..\\beside.txt"), std::string("Pictures"), large.native(), fifo.native()}) {
    EXPECT_FALSE(files->OutsideFileExists(refused)) << refused;
    EXPECT_FALSE(files->ReadOutsideFile(refused)) << refused;
  }
  // At 1 MiB the file is within the bound, so it now exists.
  fs::resize_file(large, 1 << 20);
  const auto largest = nax::testing::LargestAllocationDuring(
      [&] { EXPECT_TRUE(files->OutsideFileExists(large.native())); });
  if (largest) EXPECT_LT(*largest, size_t{1} << 16);
}

// Symbolic links inside the game folder that lead out of it, or out of the writable root,
// are not followed for reads, writes or removals.
TEST_F(FileSystemTest, LinksLeavingTheGameFolderOrTheWritableRootAreRefused) {
  const fs::path elsewhere = temp_.path() / "elsewhere";
  WriteFixture(elsewhere / "secret.txt", "secret");
  WriteFixture(elsewhere / "BackUpSaveData.svd", "someone else's");
  WriteFixture(Game() / "GameData/data0/inside.txt", "inside");
  fs::create_directories(Game() / "GameData/data1");
  fs::create_symlink(elsewhere / "secret.txt", Game() / "GameData/data1/linked.txt");
  // A link whose target stays inside the game folder is followed.
  fs::create_symlink(Game() / "GameData/data0/inside.txt", Game() / "GameData/data1/in.txt");
  // SaveData itself is a link leading out, so every write, removal and read below would land in
  // "elsewhere".
  fs::create_directory_symlink(elsewhere, Game() / "SaveData");
  auto files = Open();

  EXPECT_FALSE(files->ReadFile("GameData\\data1\\linked.txt"));
  EXPECT_FALSE(files->FileExists("GameData\\data1\\linked.txt"));
  EXPECT_EQ(AsText(files->ReadFile("GameData\\data1\\in.txt")), "inside");  // stays inside
  EXPECT_FALSE(files->WriteFileAtomically("SaveData\\config.txt", Bytes("x")));
  EXPECT_FALSE(files->WriteFileAtomically("SaveData\\secret.txt", Bytes("x")));
  EXPECT_FALSE(files->RemoveFile("SaveData\\BackUpSaveData.svd"));
  EXPECT_FALSE(files->ReadWrittenFile("SaveData\\secret.txt"));
  EXPECT_EQ(ReadFixture(elsewhere / "secret.txt"), "secret");
  EXPECT_EQ(ReadFixture(elsewhere / "BackUpSaveData.svd"), "someone else's");
  // The refused write created nothing through the link.
  EXPECT_FALSE(fs::exists(elsewhere / "config.txt"));
}

// Temporary files of killed writes go at start-up; another running instance's write in
// progress, and files of other patterns, stay.
TEST_F(FileSystemTest, StaleTemporariesOfKilledWritesAreRemoved) {
  // The child exits at once and is reaped, leaving a PID whose writer is gone.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);  // a writer that is gone
  // The test's parent is certainly running and stands in for another instance.
  const std::string running = std::to_string(getppid());
  const std::string gone = std::to_string(child);
  const fs::path saves = Game() / "SaveData";
  // Kept: a fresh temporary of a running process, a hidden file and a save not in the temporary
  // pattern, and a gone writer's name whose tail after the PID has five characters where the
  // others have six.
  const fs::path kept[] = {saves / (".save01.svd.~nax" + running + "-a1B2c3"),
                           saves / ".hidden.txt", saves / "save01.svd",
                           saves / (".x.~nax" + gone + "-short")};
  // Removed: a gone writer's temporary, and a running process's temporary that is backdated two
  // minutes, so a live writer's file goes once it is old.
  const fs::path stale[] = {saves / (".save01.svd.~nax" + gone + "-Zz9yY8"),
                            Game() / (".config.txt.~nax" + running + "-old000")};
  for (const fs::path& path : kept) WriteFixture(path, "x");
  for (const fs::path& path : stale) WriteFixture(path, "x");
  const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  fs::last_write_time(stale[1], twoMinutesAgo);

  // The sweep returns how many files it removed.
  EXPECT_EQ(RemoveStaleTemporaries(Game()), 2);
  for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  for (const fs::path& path : stale) EXPECT_FALSE(fs::exists(path)) << path;

  auto files = Open();  // a write of our own leaves nothing behind either
  ASSERT_TRUE(files->WriteFileAtomically("SaveData\\save02.svd", Bytes("y")));
  // A completed write leaves no temporary, so a second sweep removes nothing.
  EXPECT_EQ(RemoveStaleTemporaries(Game()), 0);
}

TEST_F(FileSystemTest, OpeningAMissingGameFolderFails) {
  std::string error;
  EXPECT_FALSE(FileSystem::Open(temp_.path() / "missing", std::nullopt, &error));
  // The error names the folder that could not be opened.
  EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST_F(FileSystemTest, LookupsFromSeveralThreadsWhileFilesAppear) {
  auto files = Open();
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      // Readers ask for "Data\\f…" while writes use "data\\F…", so every match goes through case
      // folding as the folder changes.
      for (int i = 0; i < 200; ++i) files->FileExists("Data\\f" + std::to_string(i % 20));
    });
  }
  for (int i = 0; i < 20; ++i)
    files->WriteFileAtomically("data\\F" + std::to_string(i), Bytes("x"));
  for (std::thread& reader : readers) reader.join();
  // All 20 files are listed, with no duplicates from relisting under concurrent lookups.
  EXPECT_EQ(files->ListFolder("DATA").size(), 20u);
}

}  // namespace
}  // namespace nax::platform
