/*
 * Helpers shared by the ImGui boxes: texts converted for display, single key presses, the centred
 * fixed window and a row of evenly sized buttons.
 */
#include "platform/sdl/imgui_widgets.h"

#include <algorithm>

#include "text/encoding.h"

namespace nax::platform {

std::string ForDisplay(std::string_view cp932) {
  std::string utf8 = text::Cp932ToUtf8(cp932);
  std::erase(utf8, '\r');
  return utf8;
}

// Repeat is off, so a held key counts once and not on every repeat.
bool KeyPressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

bool EnterPressed() { return KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter); }

void BeginBox(const std::string& caption, ImGuiWindowFlags extraFlags) {
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  // The "###" part fixes the window's ID apart from its caption, so every box uses the same ImGui
  // window whatever it is titled.
  ImGui::Begin((caption + "###nax-box").c_str(), nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | extraFlags);
}

bool RowButton(const std::string& label, size_t index, bool focusNow) {
  constexpr float kMinimumWidth = 80.0f;
  if (index > 0) ImGui::SameLine();
  if (focusNow) ImGui::SetKeyboardFocusHere();
  // Example: a label 40 pixels wide with padding 4 needs 48, which is raised to 80.
  float width = std::max(
      kMinimumWidth, ImGui::CalcTextSize(label.c_str()).x + 2 * ImGui::GetStyle().FramePadding.x);
  // The "##" index keeps the IDs distinct when two buttons share a label.
  return ImGui::Button((label + "##" + std::to_string(index)).c_str(), ImVec2(width, 0));
}

const std::string& CancelLabel() {
  static const std::string label = "キャンセル";
  return label;
}

}  // namespace nax::platform
