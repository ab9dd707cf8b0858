// The boxes of a headless run. Nobody is there to press a button: each box takes the next
// scripted answer (see input_file.h), else it counts as closed (closedResult, or a
// cancelled input box). Every box is logged, one line in UTF-8, so a test can read what
// the game asked.
#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string_view>
#include <variant>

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

  // The windows below take a quoted answer as what the player entered (a text; a colour
  // as "$RRGGBB"; a path, relative to the chooser's folder; a memo's text) and `answer 1`
  // as confirming what they show; any other number, or no answer, cancels. A refused
  // answer is logged with its reason and the next answer is taken.
  std::optional<std::string> ShowTextDialog(const TextDialogRequest& request) override;
  std::optional<uint32_t> ShowColourDialog(const ColourDialogRequest& request) override;
  std::optional<std::filesystem::path> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> ShowMemoDialog(const MemoDialogRequest& request) override;

 private:
  // What a window makes of an answer's text: its result, or the reason it refuses it.
  template <typename Result>
  using Reading = std::function<std::variant<Result, Refusal>(const std::string& text)>;

  std::optional<DialogAnswer> TakeAnswer();
  // Answers taken until one is accepted or none is left; `shown` is what the window shows.
  template <typename Result>
  std::optional<Result> Answer(std::string_view kind, std::string_view caption,
                               const std::string& shown, const Reading<Result>& read);

  std::ostream& log_;
  std::deque<DialogAnswer> answers_;
};

}  // namespace nax::platform
