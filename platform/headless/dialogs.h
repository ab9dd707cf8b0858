// The boxes of a headless run. Nobody is there to press a button: each box takes the next
// scripted answer (see input_file.h), else it counts as closed (closedResult, or a
// cancelled input box). Every box is logged, one line in UTF-8, so a test can read what
// the game asked.
#pragma once

#include <deque>
#include <ostream>

#include "platform/dialogs.h"
#include "platform/input_file.h"

namespace nax::platform {

class HeadlessDialogs final : public Dialogs {
 public:
  explicit HeadlessDialogs(std::ostream& log) : log_(log) {}

  void QueueAnswer(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
  bool HasAnswer() const { return !answers_.empty(); }

  // A text answer to a message box counts as closing it.
  int ShowMessageBox(const MessageBoxRequest& request) override;
  // A numeric answer (or none) cancels.
  std::optional<std::string> ShowInputBox(const InputBoxRequest& request) override;

 private:
  std::optional<DialogAnswer> TakeAnswer();

  std::ostream& log_;
  std::deque<DialogAnswer> answers_;
};

}  // namespace nax::platform
