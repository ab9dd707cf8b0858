// The pieces every box and window of the ImGui dialogs is built from: texts made ready
// for display, keys, the centred window and the row of buttons.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

namespace nax::platform {

// UTF-8 for ImGui, without the "\r" of Windows line breaks.
std::string ForDisplay(std::string_view cp932);
bool KeyPressed(ImGuiKey key);
bool EnterPressed();
// Opens the window, centred on the game window; the caller ends it with ImGui::End().
void BeginBox(const std::string& caption, ImGuiWindowFlags extraFlags = 0);
// One button in the row of buttons, at least as wide as a system box's; true when pressed.
bool RowButton(const std::string& label, size_t index, bool focusNow);
const std::string& CancelLabel();

}  // namespace nax::platform
