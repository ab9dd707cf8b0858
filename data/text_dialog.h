// TNaxTextDialog: the interpreter's text input window ("dlg" objects): its title, prompt,
// preset text and longest length, and the window that refuses a text too long or holding
// a character a script could not take back as an argument. A saved game keeps the four.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax::platform {
class Dialogs;
}

namespace nax {

class TNaxTextDialog {
 public:
  static constexpr int32_t kNoLimit = -1;

  TNaxTextDialog() { Reset(); }

  // The default title and prompt, no text, no limit.
  void Reset();
  // Shows the window modally; when confirmed the text is what was entered.
  bool Execute(platform::Dialogs& dialogs);

  // Title, prompt and text as 16-bit-length strings, then the longest length (int32).
  void Sync(Serializer& s);
  void SaveToStream(MemoryStream& out) const { SaveRecord(*this, out); }
  bool LoadFromStream(MemoryStream& in) { return LoadRecord(*this, in); }

  std::string title;             // CP932
  std::string prompt;            // CP932
  std::string text;              // preset before, result after
  int32_t maxLength = kNoLimit;  // bytes; negative: no limit
};

// What the OK button says of a text: empty when accepted, else the message that keeps the
// window open (the length first, then the characters).
std::string CheckDialogText(std::string_view text, int32_t maxLength);

}  // namespace nax
