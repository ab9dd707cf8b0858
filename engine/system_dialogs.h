// The engine's own modal boxes: one button (notices and fatal errors), two buttons
// (confirmations) and the three-button exit box of the window's close box. An empty text
// shows nothing, so a game whose message table lacks a question gets the "yes" outcome
// without being asked.
#pragma once

#include <string>
#include <string_view>

namespace nax::platform {
class Dialogs;
}

namespace nax {

class MessageTable;

class SystemDialogs {
 public:
  // `applicationTitle` (CP932) stands in for "%%%app" and for an empty caption.
  SystemDialogs(platform::Dialogs& dialogs, const MessageTable& messages,
                std::string applicationTitle)
      : dialogs_(dialogs), messages_(messages), title_(std::move(applicationTitle)) {}

  void SetApplicationTitle(std::string title) { title_ = std::move(title); }
  const std::string& ApplicationTitle() const { return title_; }

  // All texts CP932. "%%%n" in a text breaks the line; an empty button text reads "OK".
  void MessageBox1(std::string_view caption, std::string_view text, std::string_view button);
  // 1 when the yes button was pressed (or the text is empty), else 0. Empty button texts
  // read "Yes" and "No".
  int MessageBox2(std::string_view caption, std::string_view text, std::string_view yesText,
                  std::string_view noText);
  // 1 exit, 0 back to the title, -1 cancel (also when the box is closed otherwise); 1 for
  // an empty text. Buttons left to right: back (empty: "No"), exit (empty: "Yes"), cancel
  // (empty: "Cancel"), which has the focus. "%%%app" and "%%%n" work in every text here.
  int ExitBox(std::string_view caption, std::string_view text, std::string_view exitText,
              std::string_view cancelText, std::string_view backText);

  // The same boxes with the texts of the message table under the given keys and an empty
  // caption; the one-button box takes its button text from the key "OK".
  void MessageBox1FromTable(std::string_view textKey);
  int MessageBox2FromTable(std::string_view textKey, std::string_view yesKey,
                           std::string_view noKey);
  int ExitBoxFromTable(std::string_view textKey, std::string_view exitKey,
                       std::string_view cancelKey, std::string_view backKey);

 private:
  // "%%%app" (ignoring case) becomes the title; an empty caption is the title alone.
  std::string Caption(std::string_view caption) const;

  platform::Dialogs& dialogs_;
  const MessageTable& messages_;
  std::string title_;
};

// Every occurrence of `placeholder` (ignoring case, on character boundaries) replaced.
std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view replacement);

}  // namespace nax
