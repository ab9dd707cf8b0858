#include "engine/error_log.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/platform/temp_folder.h"

namespace nax {
namespace {

using platform::testing::ReadFixture;
using platform::testing::TempFolder;

TEST(ErrorLog, TheFirstLineAfterAClearStartsANewLogFile) {
  TempFolder temp;
  std::filesystem::create_directories(temp.path() / "game");
  std::string error;
  auto files = platform::FileSystem::Open(temp.path() / "game", temp.path() / "written", &error);
  ASSERT_TRUE(files) << error;
  std::filesystem::path logFile = temp.path() / "written" / "ERRORLOG.txt";

  ErrorLog log(files.get());
  log.ScriptError("\x83\x41 bad");
  log.LogLine("[\x88\xca\x92\x75]:x.s 3");
  EXPECT_TRUE(log.ScriptErrorFlag());
  EXPECT_EQ(ReadFixture(logFile), "[ERROR]:\x83\x41 bad\r\n[\x88\xca\x92\x75]:x.s 3\r\n");

  log.ClearErrors();
  log.ScriptError("again");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[ERROR]:again"}));
  EXPECT_EQ(ReadFixture(logFile), "[ERROR]:again\r\n");
}

// A script failing every frame with a huge argument: each line keeps its head (never half
// a character), and the list and the file stop at their bound with one line saying so.
TEST(ErrorLog, LinesAreCutAndTheListStopsAtItsBound) {
  TempFolder temp;
  std::filesystem::create_directories(temp.path() / "game");
  auto files = platform::FileSystem::Open(temp.path() / "game", temp.path() / "written", nullptr);
  ASSERT_TRUE(files);
  ErrorLog log(files.get());
  std::string argument = "x";
  for (int i = 0; i < 5000; ++i) argument += "\x83\x41";  // ア, one byte off the pair grid
  for (int i = 0; i < 2000; ++i) log.ScriptError(argument);

  const std::vector<std::string>& lines = log.Lines();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines.front().size(), ErrorLog::kMaxLineBytes - 1);  // "[ERROR]:x" + whole pairs
  const std::string file = ReadFixture(temp.path() / "written" / "ERRORLOG.txt");
  EXPECT_LE(file.size(), ErrorLog::kMaxListBytes + ErrorLog::kMaxLineBytes);
  EXPECT_EQ(file.substr(file.size() - lines.back().size() - 2), lines.back() + "\r\n");
  EXPECT_NE(lines.back(), lines.front());
  log.ScriptError("later");
  EXPECT_NE(log.Lines().back(), "[ERROR]:later");
  EXPECT_TRUE(log.ScriptErrorFlag());
  log.ClearErrors();
  log.ScriptError("after a clear");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[ERROR]:after a clear"}));
}

}  // namespace
}  // namespace nax
