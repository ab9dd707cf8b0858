// The text input window's state: the checks of its OK button on Shift-JIS texts, and the
// four fields a saved game keeps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/text_dialog.h"
#include "platform/headless/dialogs.h"
#include "text/encoding.h"

namespace nax {
namespace {

// A limit of -1 skips the length check, as the 1000-byte row shows.
struct CheckCase {
  std::string utf8;
  int32_t limit;
  std::string message;  // UTF-8; empty: accepted
};

// The limit counts Shift-JIS bytes, so nine kana make 18 bytes, over 16. The length is checked
// before the characters, which is why a comma in a too-long text still gets the length message.
// Comma, double quote, braces, backslash and tab are refused. The 5C trail bytes of ソ and 表 are
// not backslashes, and the 4 bytes fit a limit of 4.
TEST(TextDialogTest, OkChecksTheLengthInBytesThenTheCharacters) {
  const std::string tooLong16 = "最大16文字(2バイト文字は8文字)までです。";
  const std::string forbidden = "使用禁止文字が含まれています。";
  const std::vector<CheckCase> cases = {
      {"0123456789abcdef", 16, ""},
      {"0123456789abcdefg", 16, tooLong16},
      {"あいうえおかきくけ", 16, tooLong16},  // 18 bytes
      {"a,b", 16, forbidden},
      {"a,bcdefghijklmnopq", 16, tooLong16},  // the length is checked first
      {"\"", -1, forbidden},
      {"{", -1, forbidden},
      {"}", -1, forbidden},
      {"\\", -1, forbidden},
      {"a\tb", -1, forbidden},
      {"ソ表", 4, ""},  // 83 5C and 95 5C: characters, not backslashes
      {"", 0, ""},
      {std::string(1000, 'x'), -1, ""},
  };
  // Rows are written in UTF-8 and converted to Shift-JIS for the check. The message comes back in
  // Shift-JIS and is converted again, empty meaning accepted.
  for (const CheckCase& c : cases) {
    EXPECT_EQ(text::Cp932ToUtf8(CheckDialogText(text::Utf8ToCp932(c.utf8), c.limit)), c.message)
        << c.utf8;
  }
}

// HeadlessDialogs answers Execute from its queue. With one answer queued, the first call succeeds
// and stores the text. The second finds no answer, returns false and keeps the text. The log
// records the window's caption.
TEST(TextDialogTest, WindowShowsItsLimitAndKeepsTheEnteredText) {
  std::ostringstream log;
  platform::HeadlessDialogs dialogs(log);
  dialogs.QueueAnswer({.text = text::Utf8ToCp932("入力")});
  TNaxTextDialog dialog;
  dialog.maxLength = 10;
  EXPECT_TRUE(dialog.Execute(dialogs));
  EXPECT_EQ(dialog.text, text::Utf8ToCp932("入力"));
  EXPECT_FALSE(dialog.Execute(dialogs));
  EXPECT_EQ(dialog.text, text::Utf8ToCp932("入力"));
  EXPECT_NE(log.str().find("caption=\"テキスト入力ダイアログ\""), std::string::npos) << log.str();
}

// 18 bytes: title as a 2-byte length and 1 byte, prompt 2 + 4 (名前 is four Shift-JIS bytes), text 2
// + 3, and a 4-byte maxLength. Reset restores the default prompt and no limit. A length of 5 with
// no bytes behind it fails.
TEST(TextDialogTest, SavedFieldsComeBackInTheirOrder) {
  TNaxTextDialog dialog;
  dialog.title = "T";
  dialog.prompt = text::Utf8ToCp932("名前");
  dialog.text = "abc";
  dialog.maxLength = 300;
  MemoryStream saved;
  dialog.SaveToStream(saved);
  EXPECT_EQ(saved.Size(), 2u + 1 + 2 + 4 + 2 + 3 + 4);
  saved.Seek(0);
  TNaxTextDialog loaded;
  ASSERT_TRUE(loaded.LoadFromStream(saved));
  EXPECT_EQ(loaded.title, "T");
  EXPECT_EQ(loaded.prompt, dialog.prompt);
  EXPECT_EQ(loaded.text, "abc");
  EXPECT_EQ(loaded.maxLength, 300);
  loaded.Reset();
  EXPECT_EQ(text::Cp932ToUtf8(loaded.prompt), "入力してください。");
  EXPECT_EQ(loaded.maxLength, TNaxTextDialog::kNoLimit);
  MemoryStream cut;
  cut.WriteU16(5);
  cut.Seek(0);
  EXPECT_FALSE(loaded.LoadFromStream(cut));
}

}  // namespace
}  // namespace nax
