#include "platform/sdl/imgui_dialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/encoding.h"

namespace nax::platform {
namespace {

// UTF-8 for ImGui, without the "\r" of Windows line breaks.
std::string ForDisplay(std::string_view cp932) {
  std::string utf8 = text::Cp932ToUtf8(cp932);
  std::erase(utf8, '\r');
  return utf8;
}

bool KeyPressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }
bool EnterPressed() { return KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter); }

// Opens the box's window, centred on the game window; the caller ends it.
void BeginBox(const std::string& caption) {
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::Begin((caption + "###nax-box").c_str(), nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
}

// One button in the row of buttons, at least as wide as a system box's; true when pressed.
bool RowButton(const std::string& label, size_t index, bool focusNow) {
  constexpr float kMinimumWidth = 80.0f;
  if (index > 0) ImGui::SameLine();
  if (focusNow) ImGui::SetKeyboardFocusHere();
  float width = std::max(
      kMinimumWidth, ImGui::CalcTextSize(label.c_str()).x + 2 * ImGui::GetStyle().FramePadding.x);
  return ImGui::Button((label + "##" + std::to_string(index)).c_str(), ImVec2(width, 0));
}

const std::string& CancelLabel() {
  static const std::string label = "キャンセル";
  return label;
}

}  // namespace

int ImGuiDialogs::ShowMessageBox(const MessageBoxRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowMessageBox(request);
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
  size_t focused =
      size_t(request.focusedButton) < labels.size() ? size_t(request.focusedButton) : 0;
  bool firstTurn = true;
  ui_.Run([&] {
    BeginBox(caption);
    ImGui::TextUnformatted(message.c_str());
    ImGui::Spacing();
    bool done = false;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (RowButton(labels[i], i, firstTurn && i == focused)) {
        result = request.buttons[i].result;
        done = true;
      }
      if (ImGui::IsItemFocused()) focused = i;
    }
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
    std::fprintf(stderr, "%s: %s (no window to ask in: cancelled)\n",
                 ForDisplay(request.caption).c_str(), ForDisplay(request.prompt).c_str());
    answered_({});
    return std::nullopt;
  }
  std::string caption = ForDisplay(request.caption);
  std::string prompt = ForDisplay(request.prompt);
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
    if (accepted) result = text::Utf8ToCp932(value);
    return !accepted && !cancelled;
  });
  answered_(result ? DialogAnswer{.text = result} : DialogAnswer{});
  return result;
}

}  // namespace nax::platform
