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

}  // namespace
}  // namespace nax
