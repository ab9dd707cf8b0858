/*
 * Shows the message box and the one-line input box as ImGui windows inside the modal loop of ui_,
 * where a lambda redraws the window each turn until it returns false. Each method first hands the
 * request to the scripted answers when they hold one. When ui_ is not available it falls back to
 * nativeBox_ or to a cancelled answer. Otherwise it converts the CP932 texts to UTF-8 and asks ui_
 * for every character they use, so the font can draw them, then runs the loop. Every answer,
 * including a cancelled one, is reported through answered_ before it is returned.
 */
#include "platform/sdl/imgui_dialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/imgui_widgets.h"
#include "text/encoding.h"

namespace nax::platform {

int ImGuiDialogs::ShowMessageBox(const MessageBoxRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowMessageBox(request);
  // Escape, or leaving without pressing a button, answers closedResult.
  int result = request.closedResult;
  if (!ui_.Available()) {
    result = nativeBox_(request);
    answered_({.result = result});
    return result;
  }
  std::string caption = ForDisplay(request.caption);
  std::string message = ForDisplay(request.text);
  std::vector<std::string> labels;
  for (const DialogButton& button : request.buttons) labels.push_back(ForDisplay(button.text));
  ui_.RequireCharacters(caption + message);
  for (const std::string& label : labels) ui_.RequireCharacters(label);
  // A focusedButton outside the row falls back to the first button: 3 with two buttons, or -1,
  // which becomes a huge size_t.
  size_t focused =
      size_t(request.focusedButton) < labels.size() ? size_t(request.focusedButton) : 0;
  bool firstTurn = true;
  ui_.Run([&] {
    BeginBox(caption);
    ImGui::TextUnformatted(message.c_str());
    ImGui::Spacing();
    bool done = false;
    for (size_t i = 0; i < labels.size(); ++i) {
      // Focus is placed on the requested button only on the first turn; after that, `focused`
      // follows the button the player moves to.
      if (RowButton(labels[i], i, firstTurn && i == focused)) {
        result = request.buttons[i].result;
        done = true;
      }
      if (ImGui::IsItemFocused()) focused = i;
    }
    // A button pressed this turn wins over Enter. The bounds check covers a request with no
    // buttons, where `focused` is 0.
    if (!done && EnterPressed() && focused < labels.size()) {
      result = request.buttons[focused].result;
      done = true;
    }
    if (!done && KeyPressed(ImGuiKey_Escape)) done = true;
    ImGui::End();
    firstTurn = false;
    return !done;
  });
  answered_({.result = result});
  return result;
}

std::optional<std::string> ImGuiDialogs::ShowInputBox(const InputBoxRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowInputBox(request);
  if (!ui_.Available()) {
    // With no window to type in, the prompt goes to standard error and the box counts as
    // cancelled.
    std::fprintf(stderr, "%s: %s (no window to ask in: cancelled)\n",
                 ForDisplay(request.caption).c_str(), ForDisplay(request.prompt).c_str());
    answered_({});
    return std::nullopt;
  }
  std::string caption = ForDisplay(request.caption);
  std::string prompt = ForDisplay(request.prompt);
  // The default text skips ForDisplay, so any "\r" it holds stays in the value that is edited and
  // sent back.
  std::string value = text::Cp932ToUtf8(request.defaultText);
  ui_.RequireCharacters(caption + prompt + value + "OK" + CancelLabel());
  std::optional<std::string> result;
  bool firstTurn = true;
  ui_.Run([&] {
    BeginBox(caption);
    ImGui::TextUnformatted(prompt.c_str());
    if (firstTurn) ImGui::SetKeyboardFocusHere();
    bool entered = ImGui::InputText("##value", &value, ImGuiInputTextFlags_EnterReturnsTrue);
    ui_.RequireCharacters(value);  // what the player types, from the next turn on
    ImGui::Spacing();
    bool accepted = RowButton("OK", 0, false) || entered;
    bool cancelled = RowButton(CancelLabel(), 1, false) || KeyPressed(ImGuiKey_Escape);
    ImGui::End();
    firstTurn = false;
    // result stays empty unless OK or Enter accepted the value, so Cancel and Escape return
    // nullopt.
    if (accepted) result = text::Utf8ToCp932(value);
    return !accepted && !cancelled;
  });
  answered_(result ? DialogAnswer{.text = result} : DialogAnswer{});
  return result;
}

bool ImGuiDialogs::NoWindow(std::string_view caption) {
  if (ui_.Available()) return false;
  std::fprintf(stderr, "%s (no window to ask in: cancelled)\n", ForDisplay(caption).c_str());
  answered_({});
  return true;
}

void ImGuiDialogs::Answered(const std::optional<std::string>& text) {
  answered_(text ? DialogAnswer{.text = text} : DialogAnswer{});
}

}  // namespace nax::platform
