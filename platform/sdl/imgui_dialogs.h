// The boxes of a run with a window: Dear ImGui, drawn modally over the game window with a
// Japanese font. Answers scripted with --input are taken first (as in a headless run);
// before the window exists a box falls back to the system's message box.
#pragma once

#include <functional>

#include "platform/dialogs.h"
#include "platform/headless/dialogs.h"
#include "platform/modal_ui.h"

namespace nax::platform {

class ImGuiDialogs final : public Dialogs {
 public:
  using NativeBox = std::function<int(const MessageBoxRequest&)>;
  using AnswerListener = std::function<void(const DialogAnswer&)>;

  // `scripted` answers first when it holds an answer; `answered` hears what the player
  // chose (for the session record).
  ImGuiDialogs(ModalUi& ui, HeadlessDialogs& scripted, NativeBox nativeBox, AnswerListener answered)
      : ui_(ui),
        scripted_(scripted),
        nativeBox_(std::move(nativeBox)),
        answered_(std::move(answered)) {}

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> ShowInputBox(const InputBoxRequest& request) override;

 private:
  ModalUi& ui_;
  HeadlessDialogs& scripted_;
  NativeBox nativeBox_;
  AnswerListener answered_;
};

}  // namespace nax::platform
