/*
 * Tests SystemDialogs, which builds one-button, two-button and exit boxes from texts or
 * MessageTable keys and shows them through a platform::Dialogs. RecordingDialogs takes the place
 * of the platform: it keeps every request and answers with the result of a chosen button or the
 * box's closed result, so each test can read back captions, texts, labels and focus. MessageTable
 * lookup, the queued answers and UTF-8 log of HeadlessDialogs, and ReplacePlaceholder are tested
 * here as well.
 */
#include "engine/system_dialogs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/message_table.h"
#include "platform/dialogs.h"
#include "platform/headless/dialogs.h"
#include "text/encoding.h"

namespace nax {
namespace {

struct ShownBox {
  std::string caption, text;
  // Copied into a vector so that the record does not depend on the request once the call returns.
  std::vector<platform::DialogButton> buttons;
  int focusedButton, closedResult;
};

// Records each box and presses the button given by `press` (or closes the box).
class RecordingDialogs final : public platform::Dialogs {
 public:
  // When set, it indexes the buttons of every box shown and must be below each box's button count;
  // when empty, each box reports being closed.
  std::optional<size_t> press;
  std::vector<ShownBox> shown;

  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    shown.push_back({request.caption,
                     request.text,
                     {request.buttons.begin(), request.buttons.end()},
                     request.focusedButton,
                     request.closedResult});
    return press ? request.buttons[*press].result : request.closedResult;
  }
  std::optional<std::string> ShowInputBox(const platform::InputBoxRequest&) override {
    return std::nullopt;
  }
};

std::vector<std::string> Labels(const ShownBox& box) {
  std::vector<std::string> labels;
  for (const platform::DialogButton& button : box.buttons) labels.push_back(button.text);
  return labels;
}

class SystemDialogsTest : public ::testing::Test {
 protected:
  RecordingDialogs dialogs_;
  MessageTable messages_;
  // Declared after dialogs_ and messages_ so that both exist when boxes_ is built from them.
  SystemDialogs boxes_{dialogs_, messages_, "Game"};
};

TEST(MessageTable, LooksUpKeysIgnoringCaseAndGivesEmptyForMissingOnes) {
  MessageTable table;
  // EXIT_Text appears twice, differing only in case, and the first one wins.
  table.LoadMessages("OK=Fine\r\nEXIT_Text=Quit?\r\nexit_text=second\r\n");
  EXPECT_EQ(table.Message("exit_TEXT"), "Quit?");
  EXPECT_EQ(table.Message("RESET_Text"), "");
  table.LoadMessages("RESET_Text=Reset?");
  EXPECT_EQ(table.Message("OK"), "");  // a load replaces the whole table
  EXPECT_EQ(table.Message("RESET_Text"), "Reset?");
}

TEST_F(SystemDialogsTest, AnEmptyTextShowsNothingAndMeansYes) {
  // An empty text never reaches the platform, and each box that returns a value answers 1.
  boxes_.MessageBox1("c", "", "b");
  EXPECT_EQ(boxes_.MessageBox2("c", "", "y", "n"), 1);
  EXPECT_EQ(boxes_.ExitBox("c", "", "e", "c", "b"), 1);
  EXPECT_EQ(boxes_.MessageBox2FromTable("EXIT_Text", "EXIT_Yes", "EXIT_no"), 1);  // key missing
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SystemDialogsTest, OneAndTwoButtonBoxesExpandTheirTextsAndFillEmptyButtons) {
  // In table texts %%%N becomes \r\n, and the table's OK entry labels the one-button box.
  messages_.LoadMessages(
      "OK=Sure\r\nNOSELECT_Text=Line 1%%%NLine 2\r\nOVERSAVE_Text=Overwrite?\r\n");
  boxes_.MessageBox1FromTable("NOSELECT_Text");
  // Button 0 of a two-button box answers 1.
  dialogs_.press = 0;
  EXPECT_EQ(boxes_.MessageBox2FromTable("OVERSAVE_Text", "OVERSAVE_Yes", "OVERSAVE_No"), 1);
  dialogs_.press = std::nullopt;
  // Empty labels fall back to Yes and No, closing answers 0, and both %%%App and %%%app become the
  // title.
  EXPECT_EQ(boxes_.MessageBox2("About %%%App (%%%app)", "x", "", ""), 0);
  // The empty label gives "OK", not the table's "Sure": only the FromTable form reads OK from the
  // table.
  boxes_.MessageBox1("c", "x", "");

  ASSERT_EQ(dialogs_.shown.size(), 4u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Game");
  EXPECT_EQ(dialogs_.shown[0].text, "Line 1\r\nLine 2");
  EXPECT_EQ(Labels(dialogs_.shown[0]), (std::vector<std::string>{"Sure"}));
  EXPECT_EQ(Labels(dialogs_.shown[1]), (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(dialogs_.shown[2].caption, "About Game (Game)");
  EXPECT_EQ(dialogs_.shown[2].closedResult, 0);
  EXPECT_EQ(Labels(dialogs_.shown[3]), (std::vector<std::string>{"OK"}));
}

TEST_F(SystemDialogsTest, TheExitBoxFocusesCancelAndAnswersByButton) {
  const int expectedByButton[] = {0, 1, -1};  // back to the title, exit, cancel
  for (size_t button = 0; button < 3; ++button) {
    dialogs_.press = button;
    // In the exit box the same placeholder gives \n\r, the other way round from the \r\n of the
    // other boxes, and it is expanded inside a button label too.
    EXPECT_EQ(boxes_.ExitBox("", "Quit %%%app?%%%nReally?", "Exit%%%n", "", ""),
              expectedByButton[button]);
  }
  dialogs_.press = std::nullopt;
  EXPECT_EQ(boxes_.ExitBox("", "Quit?", "", "", ""), -1);  // closed any other way

  // Every round shows the same box, so the first stands for all: the empty caption becomes the
  // title, and the empty labels become No and Cancel, in the order back-to-title, exit, cancel.
  const ShownBox& box = dialogs_.shown.front();
  EXPECT_EQ(box.caption, "Game");
  EXPECT_EQ(box.text, "Quit Game?\n\rReally?");
  EXPECT_EQ(Labels(box), (std::vector<std::string>{"No", "Exit\n\r", "Cancel"}));
  EXPECT_EQ(box.focusedButton, 2);
}

TEST(SystemDialogs, HeadlessBoxesTakeTheNextScriptedAnswerElseTheirClosedResult) {
  std::ostringstream log;
  platform::HeadlessDialogs dialogs(log);
  MessageTable messages;
  messages.LoadMessages(text::Utf8ToCp932("APPCLOSE_Text=終了しますか？\nAPPCLOSE_Exit=終了"));
  SystemDialogs boxes(dialogs, messages, "Demo");
  // Only one answer is queued: the first box takes 0 and the second, finding the queue empty, gets
  // its closed result -1.
  dialogs.QueueAnswer({.result = 0});
  EXPECT_EQ(
      boxes.ExitBoxFromTable("APPCLOSE_Text", "APPCLOSE_Exit", "APPCLOSE_Cancel", "APPCLOSE_Reset"),
      0);
  EXPECT_EQ(
      boxes.ExitBoxFromTable("APPCLOSE_Text", "APPCLOSE_Exit", "APPCLOSE_Cancel", "APPCLOSE_Reset"),
      -1);
  // Logged in UTF-8, with the buttons a player would have seen.
  EXPECT_NE(log.str().find("終了しますか？"), std::string::npos) << log.str();
  // APPCLOSE_Cancel and APPCLOSE_Reset are missing from the table, so those buttons show the
  // fallback labels Cancel and No.
  EXPECT_NE(log.str().find("\"No\"=0, \"終了\"=1, \"Cancel\"=-1"), std::string::npos) << log.str();
}

TEST(ReplacePlaceholder, IgnoresCaseAndNeverMatchesAcrossAShiftJisPair) {
  // %%%N and %%%n are the same placeholder.
  EXPECT_EQ(ReplacePlaceholder("a%%%N%%%nb", "%%%n", "|"), "a||b");
  // 0x83 0x25 is one character: its trail byte does not start a placeholder.
  EXPECT_EQ(ReplacePlaceholder("\x83%%%n", "%%%n", "|"), "\x83%%%n");
  // Inserted text is not searched again, so a replacement that contains the placeholder cannot
  // loop.
  EXPECT_EQ(ReplacePlaceholder("%%%app", "%%%app", "%%%app!"), "%%%app!");
}

}  // namespace
}  // namespace nax
