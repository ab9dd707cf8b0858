/*
 * Shows a message box through SDL_ShowMessageBox and also writes its caption and text to standard
 * error. Each button is given its index as its SDL id, which maps the pressed button back to its
 * result.
 */
#include "platform/sdl/native_message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/encoding.h"

namespace nax::platform {

int ShowNativeMessageBox(const MessageBoxRequest& request) {
  std::string caption = text::Cp932ToUtf8(request.caption);
  std::string message = text::Cp932ToUtf8(request.text);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
  // The labels live in this vector so their c_str pointers stay valid until the box returns.
  std::vector<std::string> labels;
  for (const DialogButton& button : request.buttons)
    labels.push_back(text::Cp932ToUtf8(button.text));
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (size_t i = 0; i < labels.size(); ++i) {
    // Only the focused button is Enter's default; a focusedButton outside the row marks none.
    Uint32 flags = int(i) == request.focusedButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    buttons.push_back({flags, int(i), labels[i].c_str()});
  }
  SDL_MessageBoxData box{
      SDL_MESSAGEBOX_INFORMATION, nullptr,        caption.c_str(), message.c_str(),
      int(buttons.size()),        buttons.data(), nullptr};
  int pressed = -1;
  // A failed call, or a box closed without a button (pressed stays -1), gives closedResult.
  if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0 ||
      pressed >= int(request.buttons.size())) {
    return request.closedResult;
  }
  return request.buttons[pressed].result;
}

}  // namespace nax::platform
