// "dlg" and "dlgs" answered by scripted answers: refused texts and the next answer taken,
// file choosers and the file a save chooser lets a script write, colours, text and memo
// boxes, the font dialog that is not there yet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "script/data_objects/script_files.h"
#include "tests/script/data_objects/data_objects_fixture.h"

namespace nax::testing {
namespace {

namespace fs = std::filesystem;

// Answer queues typed texts. A refused text is logged in boxes_ with its reason and the window
// takes the next queued text, so each refusal costs one answer and the script sees only the
// accepted one.
TEST_F(DataObjectsTest, TextWindowRefusesLongTextsAndForbiddenCharacters) {
  // Seventeen bytes is one over the limit "\l,16" sets; the sixteen-byte text that follows is
  // accepted and comes back with result 1.
  Answer("12345678901234567");
  Answer("sixteen bytes ok");
  EXPECT_EQ(Shown("\\scp,dlg\n\\l,16\n\\e\n\\put,ResultInt,ResultStr", 3), "1 sixteen bytes ok");
  // "a,b" and "a{b" hold forbidden characters, so both are refused before "ソ表" is taken, here
  // without any "\l".
  Answer("a,b");
  Answer("a{b");
  Answer("ソ表");  // pairs ending in the byte of "\" are characters, not backslashes
  EXPECT_EQ(Shown("\\scp,dlg\n\\e\n\\put,ResultInt,ResultStr", 3), "1 ソ表");
  // The log is read once, after both windows, so it holds the caption and all three refusals.
  const std::string log = boxes_.str();
  EXPECT_THAT(log, ::testing::HasSubstr("caption=\"テキスト入力ダイアログ\""));
  EXPECT_THAT(log,
              ::testing::HasSubstr(
                  "refused \"12345678901234567\": \"最大16文字(2バイト文字は8文字)までです。\""));
  EXPECT_THAT(log, ::testing::HasSubstr("refused \"a,b\": \"使用禁止文字が含まれています。\""));
  EXPECT_THAT(log, ::testing::HasSubstr("refused \"a{b\""));

  // An answer with a result but no text returns the preset from "\p" with result 1.
  dialogs_.QueueAnswer({.result = 1});
  EXPECT_EQ(Shown("\\scp,dlg\n\\t,\"題\"\n\\p,\"preset\"\n\\e\n\\put,ResultInt,ResultStr", 3),
            "1 preset");
  // Cancelling with result 0 drops the preset: the text comes back empty.
  dialogs_.QueueAnswer({.result = 0});
  EXPECT_EQ(Shown("\\scp,dlg\n\\p,\"preset\"\n\\e\n\\put,ResultInt,ResultStr", 3), "0 ");
  // With no answer queued, the window also ends as cancelled.
  EXPECT_EQ(Shown("\\scp,dlg\n\\e\n\\put,ResultInt,ResultStr", 3), "0 ");
  // The window held the game back: the next command waits for the following steps.
  EXPECT_EQ(Shown("\\scp,dlg\n\\e\n\\put,ResultInt", 2), "");
}

// Answers are typed with "/" and relative to the game folder. The script receives them in its own
// form: the canonical game folder with "\" separators.
TEST_F(DataObjectsTest, FileChoosersAnswerInTheGameFolderFormAndPickWhatScriptsMayWrite) {
  platform::testing::WriteFixture(game() / "docs/a.txt", "a");
  // ScriptPathText gives Shift-JIS text, so it is turned into UTF-8 to compare with what the
  // script prints.
  const std::string folder = text::Cp932ToUtf8(ScriptFiles::ScriptPathText(fs::canonical(game())));
  // The open chooser refuses a file that does not exist and takes the next answer.
  Answer("docs/none.txt");
  Answer("docs/a.txt");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\o,\"\",\"\",\"\",\"\",\"Text|*.txt\"\n\\put,ResultInt,ResultStr"),
            "1 " + folder + "\\docs\\a.txt");
  EXPECT_THAT(boxes_.str(), ::testing::HasSubstr("refused \"docs/none.txt\""));

  // The save chooser adds the folder "docs" and the extension "txt" given to "\s", so "saved"
  // becomes docs\saved.txt.
  Answer("saved");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\s,\"\",\"\",\"docs\",\"txt\",\"\"\n\\var,str,chosen\n"
                  "\\cal,chosen=ResultStr\n\\var,list,l\n\\scp,l\n\\a,\"line\"\n\\stf,chosen\n"
                  "\\stf,\"" +
                  folder + "\\docs\\other.txt\"\n\\put,chosen"),
            folder + "\\docs\\saved.txt");
  // Lines are written with CRLF endings.
  EXPECT_EQ(platform::testing::ReadFixture(game() / "docs/saved.txt"), "line\r\n");
  EXPECT_FALSE(fs::exists(game() / "docs/other.txt"));
  // Without a queued answer, the save chooser returns 0 and no name.
  EXPECT_EQ(Shown("\\scp,dlgs\n\\s,\"x\",\"\",\"\",\"\",\"\"\n\\put,ResultInt,ResultStr"), "0 ");
}

TEST_F(DataObjectsTest, ColourTextAndMemoBoxes) {
  // "#12AB34" is not taken. The script receives the "$" form, its text kept as typed and its
  // number in ResultInt[1].
  Answer("#12AB34");
  Answer("$12ab34");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\c,$FFFFFF\n\\put,ResultInt[0],ResultInt[1],ResultStr"),
            "1 " + std::to_string(0x12AB34) + " $12ab34");
  // With no answer, the preset comes back with result 0, cut to 24 bits: $1000123 becomes $000123,
  // which is 291.
  EXPECT_EQ(Shown("\\scp,dlgs\n\\c,$1000123\n\\put,ResultInt[0],ResultInt[1],ResultStr"),
            "0 291 $000123");

  // One button: always 1, the preset when nothing was entered.
  EXPECT_EQ(Shown("\\scp,dlgs\n\\t,\"pre\",\"\",\"\",\"閉じる\"\n\\put,ResultInt,ResultStr"),
            "1 pre");
  Answer("入力");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\t,\"pre\",\"\",\"\",\"はい\",\"いいえ\"\n"
                  "\\put,ResultInt,ResultStr"),
            "1 入力");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\t,\"pre\",\"\",\"\",\"はい\",\"いいえ\"\n"
                  "\\put,ResultInt,ResultStr"),
            "0 ");

  const std::string lines = "\\var,list,l\n\\scp,l\n\\a,\"一\"\n\\a,\"二\"\n\\scp,dlgs\n";
  // LF, CRLF and an empty line all split the answer, so the memo yields x, y, an empty line and z.
  Answer("x\ny\r\n\nz");
  EXPECT_EQ(Shown(lines + "\\sl,l,\"\",\"\",\"copy\",\"OK\",\"\",1,0,0\n\\put,ResultInt\n"
                          "\\scp,l\n\\txt,\"|\"\n\\put,ResultStr"),
            "1 x|y||z");
  Answer("ignored");
  EXPECT_EQ(Shown(lines + "\\sl,l,\"\",\"\",\"\",\"OK\",\"\",0,0,0\n\\put,ResultInt\n"
                          "\\scp,l\n\\txt,\"|\"\n\\put,ResultStr"),
            "1 一|二");
  // The memo shows the list's lines joined by "\n".
  EXPECT_THAT(boxes_.str(), ::testing::HasSubstr("[memo] caption=\"test\" shown=\"一\\n二\""));
}

TEST_F(DataObjectsTest, MessageBoxesAndTheMissingFontDialog) {
  dialogs_.QueueAnswer({.result = 0});
  EXPECT_EQ(Shown("\\scp,dlgs\n\\d,\"本文\",\"\",\"はい\",\"いいえ\"\n\\put,ResultInt"), "0");
  EXPECT_EQ(Shown("\\scp,dlgs\n\\d,\"本文\",\"題\",\"閉じる\"\n\\put,ResultInt"), "1");
  EXPECT_THAT(boxes_.str(), ::testing::HasSubstr("caption=\"題\" text=\"本文\""));
  ::testing::internal::CaptureStderr();
  // The font dialog answers 0 and writes a notice to stderr, and the script goes on.
  EXPECT_EQ(Shown("\\scp,dlgs\n\\f,\"\",\"\"\n\\put,ResultInt"), "0");
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("the font dialog is not available yet; the game goes on"));
}

}  // namespace
}  // namespace nax::testing
