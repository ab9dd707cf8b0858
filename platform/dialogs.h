// Modal boxes drawn over the game window (Dear ImGui, Japanese-capable font). In a headless
// run a box is answered by the next scripted `answer`, else it gets its closed result;
// every box shown is logged to standard error in UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Why a window stays open instead of accepting what was entered (CP932).
struct Refusal {
  std::string message;
};

// What a window says of the text it is about to accept (CP932): empty when it is accepted,
// else the message (CP932) shown while the window stays open.
using TextCheck = std::function<std::string(const std::string& text)>;

// A text window: a field in a group box, notes under it, one or two buttons.
struct TextDialogRequest {
  std::string caption;             // CP932, as are all texts here
  std::string group;               // the group box's label; empty: no label
  std::string prompt;              // above the field
  std::string text;                // the field's preset
  std::vector<std::string> notes;  // lines under the field
  std::string okText;              // empty: the button is hidden (Enter still confirms)
  std::string cancelText;          // empty: the button is hidden
  TextCheck check;                 // null accepts every text
};

struct ColourDialogRequest {
  std::string caption;
  uint32_t colour = 0;  // 0xRRGGBB
};

enum class FileDialogMode { kOpen, kSave };

struct FileFilter {
  std::string description;  // CP932
  std::string patterns;     // "*.txt;*.log"
};

// Opening needs a file that exists; saving asks before replacing one.
struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::kOpen;
  std::string caption;
  std::filesystem::path folder;  // where the chooser starts (absolute)
  std::string fileName;          // CP932, preset in the name field
  std::string defaultExtension;  // without the dot; added to a name without one
  std::vector<FileFilter> filters;
};

// A scrolling text, read-only or editable, with up to three buttons.
struct MemoDialogRequest {
  std::string caption;
  std::string group;
  std::string text;      // CP932, lines broken by "\r\n"
  std::string copyText;  // each button hidden when its text is empty
  std::string okText;
  std::string cancelText;
  bool editable = false;
  int width = 0;  // pixels; the window is never smaller than its own size
  int height = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The entered text (CP932), or nothing when cancelled.
  virtual std::optional<std::string> ShowInputBox(const InputBoxRequest& request) = 0;
  // The accepted text, or nothing when cancelled.
  virtual std::optional<std::string> ShowTextDialog(const TextDialogRequest&) {
    return std::nullopt;
  }
  // The chosen 0xRRGGBB colour, or nothing when cancelled.
  virtual std::optional<uint32_t> ShowColourDialog(const ColourDialogRequest&) {
    return std::nullopt;
  }
  // The chosen file's absolute path, or nothing when cancelled.
  virtual std::optional<std::filesystem::path> ShowFileDialog(const FileDialogRequest&) {
    return std::nullopt;
  }
  // The memo's text when confirmed (lines broken by "\n"), or nothing.
  virtual std::optional<std::string> ShowMemoDialog(const MemoDialogRequest&) {
    return std::nullopt;
  }
};

}  // namespace nax::platform
