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
  // imgui_text_windows.cpp
  std::optional<std::string> ShowTextDialog(const TextDialogRequest& request) override;
  std::optional<std::string> ShowMemoDialog(const MemoDialogRequest& request) override;
  // imgui_choosers.cpp
  std::optional<uint32_t> ShowColourDialog(const ColourDialogRequest& request) override;
  std::optional<std::filesystem::path> ShowFileDialog(const FileDialogRequest& request) override;

 private:
  // True when there is no window to ask in: the caption goes to standard error, and the
  // window counts as cancelled.
  bool NoWindow(std::string_view caption);
  // Tells the session record what the window gave (CP932), in the form of a scripted
  // answer; nothing: cancelled.
  void Answered(const std::optional<std::string>& text);

  ModalUi& ui_;
  HeadlessDialogs& scripted_;
  NativeBox nativeBox_;
  AnswerListener answered_;
};

}  // namespace nax::platform
