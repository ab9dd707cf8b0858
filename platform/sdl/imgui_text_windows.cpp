// The text window and the memo box of the ImGui dialogs.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/imgui_dialogs.h"
#include "platform/sdl/imgui_widgets.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

// Colour of the message shown when request.check refuses an entry.
const ImVec4 kRefusalColour(1.0f, 0.45f, 0.35f, 1.0f);

// The group label over what follows, when there is one.
void GroupLabel(const std::string& group) {
  // An empty group draws nothing, not even the separator.
  if (group.empty()) return;
  ImGui::TextUnformatted(group.c_str());
  ImGui::Separator();
}

}  // namespace

// Works like the input box but takes its button labels, notes and a check from the request; a
// refused entry keeps the box open and shows the check's message.
std::optional<std::string> ImGuiDialogs::ShowTextDialog(const TextDialogRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowTextDialog(request);
  // NoWindow prints the caption and reports the cancellation itself.
  if (NoWindow(request.caption)) return std::nullopt;
  const std::string caption = ForDisplay(request.caption);
  const std::string group = ForDisplay(request.group);
  const std::string prompt = ForDisplay(request.prompt);
  std::vector<std::string> notes;
  for (const std::string& note : request.notes) notes.push_back(ForDisplay(note));
  const std::string ok = ForDisplay(request.okText);
  const std::string cancel = ForDisplay(request.cancelText);
  std::string value = text::Cp932ToUtf8(request.text);
  ui_.RequireCharacters(caption + group + prompt + ok + cancel + value);
  for (const std::string& note : notes) ui_.RequireCharacters(note);
  std::string refusal;
  std::optional<std::string> result;
  bool firstTurn = true;
  ui_.Run([&] {
    BeginBox(caption);
    GroupLabel(group);
    if (!prompt.empty()) ImGui::TextUnformatted(prompt.c_str());
    if (firstTurn) ImGui::SetKeyboardFocusHere();
    // Enter in the field counts as acceptance, the same as the OK button.
    bool accepted = ImGui::InputText("##value", &value, ImGuiInputTextFlags_EnterReturnsTrue);
    ui_.RequireCharacters(value);  // what the player types, from the next turn on
    for (const std::string& note : notes) ImGui::TextUnformatted(note.c_str());
    if (!refusal.empty()) ImGui::TextColored(kRefusalColour, "%s", refusal.c_str());
    ImGui::Spacing();
    // index counts only the buttons actually drawn, so with an empty OK label the cancel button
    // comes first and gets no SameLine.
    size_t index = 0;
    if (!ok.empty()) accepted = RowButton(ok, index++, false) || accepted;
    // Escape cancels even when no cancel button is shown.
    bool cancelled = KeyPressed(ImGuiKey_Escape);
    if (!cancel.empty()) cancelled = RowButton(cancel, index, false) || cancelled;
    ImGui::End();
    firstTurn = false;
    if (accepted) {
      std::string entered = text::Utf8ToCp932(value);
      // Without a check every entry passes. With one, a non-empty message refuses it: the check
      // returns a message, that message shows in red from the next turn, result stays empty and
      // the loop goes on.
      std::string message = request.check ? request.check(entered) : std::string();
      if (message.empty()) {
        result = std::move(entered);
      } else {
        refusal = ForDisplay(message);
        // The refusal's characters are added to the font before it is next drawn.
        ui_.RequireCharacters(refusal);
      }
    }
    // The box closes once an entry has passed the check or the player cancelled.
    return !result && !cancelled;
  });
  Answered(result);
  return result;
}

std::optional<std::string> ImGuiDialogs::ShowMemoDialog(const MemoDialogRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowMemoDialog(request);
  if (NoWindow(request.caption)) return std::nullopt;
  // Smallest size of the memo field; the request can enlarge it but never shrink it: width 200
  // gives 360, width 500 gives 500.
  constexpr float kOwnWidth = 360.0f;
  constexpr float kOwnHeight = 220.0f;
  const std::string caption = ForDisplay(request.caption);
  const std::string group = ForDisplay(request.group);
  const std::string labels[] = {ForDisplay(request.copyText), ForDisplay(request.okText),
                                ForDisplay(request.cancelText)};
  // ForDisplay drops the "\r" of the text's line breaks before it is edited.
  std::string value = ForDisplay(request.text);
  ui_.RequireCharacters(caption + group + labels[0] + labels[1] + labels[2] + value);
  const ImVec2 size(std::max(kOwnWidth, float(request.width)),
                    std::max(kOwnHeight, float(request.height)));
  const ImGuiInputTextFlags flags = request.editable ? 0 : ImGuiInputTextFlags_ReadOnly;
  std::optional<std::string> result;
  ui_.Run([&] {
    BeginBox(caption);
    GroupLabel(group);
    // A read-only memo takes the button colour as its frame background; the push and pop bracket
    // only the field.
    if (!request.editable) {
      ImGui::PushStyleColor(ImGuiCol_FrameBg, ImGui::GetStyleColorVec4(ImGuiCol_Button));
    }
    ImGui::InputTextMultiline("##memo", &value, size, flags);
    if (!request.editable) ImGui::PopStyleColor();
    ui_.RequireCharacters(value);
    ImGui::Spacing();
    size_t index = 0;
    // Copy puts the UTF-8 text on ImGui's clipboard and leaves the box open.
    if (!labels[0].empty() && RowButton(labels[0], index++, false)) {
      ImGui::SetClipboardText(value.c_str());
    }
    // With no OK label the box can only be cancelled, and then it returns nothing.
    const bool confirmed = !labels[1].empty() && RowButton(labels[1], index++, false);
    const bool cancelled =
        (!labels[2].empty() && RowButton(labels[2], index, false)) || KeyPressed(ImGuiKey_Escape);
    ImGui::End();
    if (confirmed) result = text::Utf8ToCp932(value);
    return !confirmed && !cancelled;
  });
  Answered(result);
  return result;
}

}  // namespace nax::platform
