// The crash-test hook of replacing writes: which write it stops, where, and that the old
// file survives every stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/disk_io.h"
#include "tests/platform/temp_folder.h"

namespace nax::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFixture;
using testing::TempFolder;
using testing::WriteFixture;

// ReplaceFileContents takes bytes, so each test text is copied into a vector without a terminator.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Leaves no fault armed for the tests that follow.
class WriteFaultTest : public ::testing::Test {
 protected:
  // Without this reset, a fault armed with a skip count that a test never used up would stop a
  // write in the next test.
  void TearDown() override { SetWriteFault(std::nullopt); }

  // The temporary files beside the target.
  int Temporaries() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      count += entry.path().filename().native().starts_with(".save.svd.~nax");
    }
    return count;
  }

  TempFolder folder_;
  // Declared after folder_, so it is built from an already created folder.
  const fs::path target_ = folder_.path() / "save.svd";
};

// A fault text is a point name, an optional skip count and an optional "fail" that sets kill to
// false; a trailing colon, an unknown name, a non-numeric count or a suffix glued to the count is
// refused.
TEST_F(WriteFaultTest, ParsesPointsCountsAndFailures) {
  struct Case {
    const char* text;
    bool valid;
    WritePoint point = WritePoint::kTemporaryCreated;
    uint32_t skip = 0;
    bool kill = true;
  } cases[] = {
      {"created", true, WritePoint::kTemporaryCreated, 0, true},
      {"partial:3", true, WritePoint::kPartlyWritten, 3, true},
      {"written:fail", true, WritePoint::kWrittenBeforeSync, 0, false},
      {"synced:12:fail", true, WritePoint::kSyncedBeforeRename, 12, false},
      {"renamed", true, WritePoint::kRenamed, 0, true},
      {"renamed:", false},
      {"bogus", false},
      {"synced:x", false},
      {"created:1fail", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::optional<WriteFault> fault = ParseWriteFault(c.text);
    ASSERT_EQ(fault.has_value(), c.valid) << c.text;
    if (!fault) continue;
    EXPECT_EQ(fault->point, c.point) << c.text;
    EXPECT_EQ(fault->skip, c.skip) << c.text;
    EXPECT_EQ(fault->kill, c.kill) << c.text;
  }
}

TEST_F(WriteFaultTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  for (WritePoint point : {WritePoint::kTemporaryCreated, WritePoint::kPartlyWritten,
                           WritePoint::kWrittenBeforeSync, WritePoint::kSyncedBeforeRename}) {
    WriteFixture(target_, "old");
    // With skip 1 the first write passes untouched and only the second is stopped: "first" lands,
    // "second" fails with "first" kept, and "third" succeeds again.
    SetWriteFault(WriteFault{point, 1, false});
    EXPECT_TRUE(ReplaceFileContents(target_, Bytes("first")));
    EXPECT_FALSE(ReplaceFileContents(target_, Bytes("second")));
    EXPECT_EQ(ReadFixture(target_), "first");
    EXPECT_TRUE(ReplaceFileContents(target_, Bytes("third"))) << "the fault stops one write";
    EXPECT_EQ(Temporaries(), 0);
  }
  // A stop after the rename still reports failure, yet the target already holds the new bytes.
  SetWriteFault(WriteFault{WritePoint::kRenamed, 0, false});
  EXPECT_FALSE(ReplaceFileContents(target_, Bytes("new")));
  EXPECT_EQ(ReadFixture(target_), "new") << "failing after the rename, the new file is in place";
}

TEST_F(WriteFaultTest, AKilledWriteLeavesTheOldOrTheNewFileWhole) {
  for (WritePoint point :
       {WritePoint::kTemporaryCreated, WritePoint::kPartlyWritten, WritePoint::kWrittenBeforeSync,
        WritePoint::kSyncedBeforeRename, WritePoint::kRenamed}) {
    WriteFixture(target_, "old");
    // The fault kills the process it runs in, so it is armed only in a forked child; reaching
    // _exit(0) would mean no kill happened and fails the signal check below.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetWriteFault(WriteFault{point, 0, true});
      ReplaceFileContents(target_, Bytes("a longer new text"));
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << int(point);
    const std::string kept = ReadFixture(target_);
    EXPECT_EQ(kept, point == WritePoint::kRenamed ? "a longer new text" : "old") << int(point);
    // A kill before the rename leaves exactly one temporary behind for RemoveStaleTemporaries to
    // delete; after the rename none is left.
    EXPECT_EQ(RemoveStaleTemporaries(folder_.path()), point == WritePoint::kRenamed ? 0 : 1);
    EXPECT_EQ(Temporaries(), 0);
  }
}

}  // namespace
}  // namespace nax::platform
