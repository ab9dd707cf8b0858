// Modal boxes drawn over the game window (Dear ImGui, Japanese-capable font). In a headless
// run a box is answered by the next scripted `answer`, else it gets its closed result;
// every box shown is logged to standard error in UTF-8.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nax::platform {

struct DialogButton {
  std::string text;  // CP932
  int result;        // what the box returns when this button is pressed
};

struct MessageBoxRequest {
  std::string caption;                    // CP932
  std::string text;                       // CP932; "\r\n" or "\n" break lines
  std::span<const DialogButton> buttons;  // left to right, 1 to 3
  int focusedButton = 0;                  // index into buttons; Enter presses it
  int closedResult = 0;                   // result when the box is closed any other way
};

struct InputBoxRequest {
  std::string caption;      // CP932
  std::string prompt;       // CP932
  std::string defaultText;  // CP932
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The entered text (CP932), or nothing when cancelled.
  virtual std::optional<std::string> ShowInputBox(const InputBoxRequest& request) = 0;
};

}  // namespace nax::platform
