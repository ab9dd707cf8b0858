// "misc": the check and code of texts, identifiers, the name parts of paths with Shift-JIS
// pairs that end in the byte of "\", the folders, and files tested, copied and opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "script/data_objects/misc_codes.h"
#include "tests/script/data_objects/data_objects_fixture.h"
#include "text/sjis.h"

namespace nax::testing {
namespace {

namespace fs = std::filesystem;

// Any text gives four upper-case hex digits; the empty text gives 0000.
TEST(MiscCodesTest, TextCheckFollowsTheStatedRegister) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "11ED"}, {"", "0000"}, {"a", "6100"}, {"123456789", "507F"}};
  for (const auto& [given, check] : cases) EXPECT_EQ(TextCheck16(given), check) << given;
}

// Three bytes become six digits, and lower-case digits decode as well. Shift-JIS text ending in a
// byte of "\", the empty text and 300 bytes all round trip.
TEST(MiscCodesTest, TextCodeRoundTripsAndRefusesMalformedDigits) {
  EXPECT_EQ(EncodeText("abc"), "037363");
  EXPECT_EQ(DecodeText("037363"), "abc");
  EXPECT_EQ(DecodeText(text::ToLower(EncodeText("xyz{|}"))), "xyz{|}");
  for (const std::string& utf8 : Lines{"日本語のテキスト", "ソ表\\", "", std::string(300, 'x')}) {
    const std::string cp932 = text::Utf8ToCp932(utf8);
    EXPECT_EQ(DecodeText(EncodeText(cp932)), cp932) << utf8;
  }
  // Odd lengths, non-hex digits, spaces and a sign each give an empty text.
  for (const char* malformed : {"0", "037", "0G", "  ", "+1"}) {
    EXPECT_EQ(DecodeText(malformed), "") << malformed;
  }
}

// Sixteen bytes give 32 upper-case hex digits in four groups of eight; setting byte 4 changes only
// the second group.
TEST(MiscCodesTest, IdentifiersMixEachLittleEndianWord) {
  std::array<uint8_t, 16> bytes{};
  EXPECT_EQ(IdentifierText(bytes), std::string(32, '0'));
  bytes[4] = 1;  // the second word is 1
  EXPECT_EQ(IdentifierText(bytes), "00000000514E28B70000000000000000");
}

TEST(MiscCodesTest, SizesOfMemoryAndDrivesBecomeMegabytes) {
  // Memory and drive sizes in bytes are divided by 1048576 and rounded down: 8589934592 gives
  // 8192, 1048575 gives 0. Keys match without regard to case, and other keys, non-numeric answers
  // and empty answers pass through unchanged.
  EXPECT_EQ(SystemInfoAnswer("Mem,Total", "8589934592"), "8192");
  EXPECT_EQ(SystemInfoAnswer("drive,avail,c", "1048575"), "0");
  EXPECT_EQ(SystemInfoAnswer("cpu,speed", "8589934592"), "8589934592");
  EXPECT_EQ(SystemInfoAnswer("mem,avail", "unknown"), "unknown");
  EXPECT_EQ(SystemInfoAnswer("mem,avail", ""), "");
}

// ソ and 表 are Shift-JIS pairs whose second byte is that of "\", and each must stay whole. "/" also
// separates. "\efe" takes the last dot after the last separator, so "dir.x\表" has no extension.
// "\cfe" replaces the extension or adds one.
TEST_F(DataObjectsTest, PathPartsNeverSplitAPairEndingInBackslashByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"efn,\"dir\\表\"", "表"},
      {"efn,\"ソ\"", "ソ"},
      {"exp,\"ソ\\表.txt\"", "ソ\\"},
      {"exp,\"a/b/c\"", "a/b/"},
      {"exp,\"表\"", ""},
      {"efe,\"dir.x\\表\"", ""},
      {"efe,\"a\\b.表.txt\"", ".txt"},
      {"cfe,\"dir\\表.txt\",\".png\"", "dir\\表.png"},
      {"cfe,\"ソ\",\".s\"", "ソ.s"},
  };
  for (const auto& [command, answer] : cases) {
    EXPECT_EQ(Shown("\\scp,misc\n\\" + command + "\n\\put,ResultStr"), answer) << command;
  }
}

// "\gcd" and "\gsf,26" give folders with a trailing "\", while "\gsf,7" gives an empty text.
// "\gfe" finds files by relative name in the game folder or the write root, and by absolute path,
// also outside both.
TEST_F(DataObjectsTest, FoldersAndFilesOutsideTheGameData) {
  const std::string gameFolder = ScriptFiles::ScriptPathText(fs::canonical(game())) + "\\";
  platform::testing::WriteFixture(game() / "beside.txt", "x");
  platform::testing::WriteFixture(WriteRoot() / "written.txt", "x");
  platform::testing::WriteFixture(temp_.path() / "outside.txt", "x");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"gcd\n\\put,ResultStr", text::Cp932ToUtf8(gameFolder)},
      {"gsf,26\n\\put,ResultStr",
       text::Cp932ToUtf8(ScriptFiles::ScriptPathText(WriteRoot()) + "\\")},
      {"gsf,7\n\\put,ResultStr", ""},
      {"gfe,\"beside.txt\"\n\\put,ResultInt", "1"},
      {"gfe,\"written.txt\"\n\\put,ResultInt", "1"},
      {"gfe,\"missing.txt\"\n\\put,ResultInt", "0"},
      {"gfe,\"" + text::Cp932ToUtf8(gameFolder) + "beside.txt\"\n\\put,ResultInt", "1"},
      {"gfe,\"" + (temp_.path() / "outside.txt").string() + "\"\n\\put,ResultInt", "1"},
      {"glpk,0\n\\put,ResultInt", "1"},
      {"glpk,1\n\\put,ResultInt", "0"},
      {"glpk,16\n\\put,ResultInt", "0"},
  };
  for (const auto& [command, answer] : cases) {
    EXPECT_EQ(Shown("\\scp,misc\n\\" + command), answer) << command;
  }
}

// The source is found through the path list, and the copy lands below the write root. The "..\"
// and outside targets are not written, the first noted on stderr. A missing source reports an
// error under "\fout" and creates nothing.
TEST_F(DataObjectsTest, CopiesLandOnlyInTheWritableRoot) {
  GameFile("src/source.txt", "contents");
  ::testing::internal::CaptureStderr();
  Run("\\scp,path\n\\a,\"src\"\n\\scp,misc\n\\ptof,\"source.txt\",\"copies\\one.txt\"\n"
      "\\ptof,\"source.txt\",\"..\\up.txt\"\n\\ptof,\"source.txt\",\"" +
      (temp_.path() / "outside.txt").string() + "\"\n\\ptof,\"gone.txt\",\"two.txt\"");
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::testing::ReadFixture(WriteRoot() / "copies/one.txt"), "contents");
  EXPECT_FALSE(fs::exists(temp_.path() / "up.txt"));
  EXPECT_FALSE(fs::exists(temp_.path() / "outside.txt"));
  EXPECT_THAT(stderrText, ::testing::HasSubstr("ptof: ..\\up.txt not written"));
  EXPECT_EQ(Errors().front(), "[ERROR]:\\fout:指定されたファイルが見つかりません");
  EXPECT_FALSE(fs::exists(WriteRoot() / "two.txt"));
}

// Without a window, "\exct" only prints what it would open, resolving a relative path against the
// game folder and noting that parameters cannot be passed. Each "\id" gives 32 upper-case hex
// digits, and two calls differ. A new run starts again with the first identifier, and
// "\info,mem,total" prints an empty text here.
TEST_F(DataObjectsTest, HeadlessRunsOpenNothingAndRepeatTheirIdentifiers) {
  ::testing::internal::CaptureStderr();
  const std::string ids = Shown(
      "\\scp,misc\n\\exct,\"manual\\index.html\",\"-x\"\n\\exct,\"https://example.org/\"\n"
      "\\id\n\\put,ResultStr\n\\id\n\\put,ResultStr\n\\info,\"mem,total\"\n\\put,ResultStr");
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(stderrText, ::testing::HasSubstr("exct: parameters cannot be passed"));
  EXPECT_THAT(stderrText,
              ::testing::HasSubstr("exct: would open " + (game() / "manual/index.html").string()));
  EXPECT_THAT(stderrText, ::testing::HasSubstr("exct: would open https://example.org/"));
  EXPECT_THAT(ids, ::testing::MatchesRegex("[0-9A-F]{32} [0-9A-F]{32} "));
  EXPECT_NE(ids.substr(0, 32), ids.substr(33, 32));
  EXPECT_EQ(Shown("\\scp,misc\n\\id\n\\put,ResultStr"), ids.substr(0, 32));
}

}  // namespace
}  // namespace nax::testing
