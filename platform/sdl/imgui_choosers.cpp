// The colour chooser and the file chooser of the ImGui dialogs.
#include <fnmatch.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/file_choice.h"
#include "platform/sdl/imgui_dialogs.h"
#include "platform/sdl/imgui_widgets.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

namespace fs = std::filesystem;

const ImVec4 kRefusalColour(1.0f, 0.45f, 0.35f, 1.0f);

// Only the low 24 bits are kept, so 0x12ABCDEF gives "$ABCDEF"; eight chars hold "$", six digits
// and the terminator.
std::string ColourText(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "$%06X", colour & 0xFFFFFFu);
  return text;
}

// Whether a file name matches one of the ";"-separated patterns (case ignored); every
// file does without patterns.
bool MatchesPatterns(const std::string& name, const std::string& patterns) {
  if (patterns.empty()) return true;
  size_t start = 0;
  // Using <= lets the last pattern, which has no ";" after it, still be read. For "*.txt;*.md",
  // start goes 0, 6, then 11 and stops. Empty pieces from ";;" or a trailing ";" are skipped.
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    const std::string pattern = patterns.substr(start, end - start);
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    start = end + 1;
  }
  return false;
}

struct FolderEntry {
  std::string name;  // UTF-8
  bool folder;
};

// Folders first, then the files the filter lets through, each group by name.
std::vector<FolderEntry> ListEntries(const fs::path& folder, const std::string& patterns) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  // With the error_code forms, an unreadable folder yields an empty listing and an unreadable
  // entry counts as a file, instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().native();
    const bool isFolder = entry.is_directory(error);
    if (isFolder || MatchesPatterns(name, patterns)) entries.push_back({name, isFolder});
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    // Folders come first because a.folder decides only when the kinds differ; names of the same
    // kind compare byte by byte.
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  return entries;
}

// The chooser's state between turns.
struct FileChooser {
  // A reference, valid because the chooser lives only inside ShowFileDialog's call.
  const FileDialogRequest& request;
  fs::path folder;
  std::string name;  // UTF-8, the name field
  int filter = 0;
  std::vector<FolderEntry> entries;
  std::string refusal;                // UTF-8
  std::optional<fs::path> replacing;  // a save over an existing file, waiting for a yes

  std::string Patterns() const {
    // A filter index past the list gives no patterns, so every file is listed.
    return size_t(filter) < request.filters.size() ? request.filters[size_t(filter)].patterns
                                                   : std::string();
  }
  // Each change of folder or filter goes through here, so the listing matches both.
  void Enter(fs::path to) {
    folder = std::move(to);
    entries = ListEntries(folder, Patterns());
  }
};

}  // namespace

std::optional<uint32_t> ImGuiDialogs::ShowColourDialog(const ColourDialogRequest& request) {
  // A queued scripted answer is used instead of drawing a window.
  if (scripted_.HasAnswer()) return scripted_.ShowColourDialog(request);
  if (NoWindow(request.caption)) return std::nullopt;
  const std::string caption = ForDisplay(request.caption);
  // The font carries only requested characters, so each label is requested before the first turn.
  ui_.RequireCharacters(caption + "OK" + CancelLabel());
  // Splits 0xRRGGBB into 0..1 channels for the picker; $FF8000 gives 1.0, about 0.502 and 0.0.
  float rgb[3] = {float((request.colour >> 16) & 0xFF) / 255.0f,
                  float((request.colour >> 8) & 0xFF) / 255.0f,
                  float(request.colour & 0xFF) / 255.0f};
  std::optional<uint32_t> result;
  // Each turn draws the box and returns true to keep running; rgb and result are captured by
  // reference, so edits last across turns.
  ui_.Run([&] {
    BeginBox(caption);
    ImGui::ColorPicker3("##colour", rgb,
                        ImGuiColorEditFlags_DisplayRGB | ImGuiColorEditFlags_DisplayHex);
    ImGui::Spacing();
    const bool accepted = RowButton("OK", 0, false) || EnterPressed();
    const bool cancelled = RowButton(CancelLabel(), 1, false) || KeyPressed(ImGuiKey_Escape);
    ImGui::End();
    if (accepted) {
      uint32_t colour = 0;
      // Channels are clamped, rounded and shifted in red first, rebuilding 0xRRGGBB; 0.502 gives
      // 128.
      for (float channel : rgb)
        colour = (colour << 8) | uint32_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
      result = colour;
    }
    return !accepted && !cancelled;
  });
  // Answered gets the chosen colour as "$RRGGBB", or nothing on a cancel.
  Answered(result ? std::optional<std::string>(ColourText(*result)) : std::nullopt);
  return result;
}

std::optional<fs::path> ImGuiDialogs::ShowFileDialog(const FileDialogRequest& request) {
  if (scripted_.HasAnswer()) return scripted_.ShowFileDialog(request);
  if (NoWindow(request.caption)) return std::nullopt;
  const std::string caption = ForDisplay(request.caption);
  std::vector<std::string> filterLabels;
  for (const FileFilter& filter : request.filters) {
    filterLabels.push_back(ForDisplay(filter.description));
    ui_.RequireCharacters(filterLabels.back());
  }
  const std::string confirmText = "上書きしますか？";
  const std::string yes = "はい";
  const std::string no = "いいえ";
  // The overwrite question and its buttons are requested up front too, since they may appear
  // later.
  ui_.RequireCharacters(caption + "OK" + CancelLabel() + confirmText + yes + no + "..");
  // The name field holds UTF-8 for ImGui; it goes back to CP932 when handed to ChooseFile.
  FileChooser chooser{.request = request, .name = text::Cp932ToUtf8(request.fileName)};
  chooser.Enter(request.folder);
  std::optional<fs::path> result;
  ui_.Run([&] {
    BeginBox(caption);
    const std::string shownFolder = chooser.folder.native();
    // Requested every turn because the shown folder changes as the player moves around.
    ui_.RequireCharacters(shownFolder);
    ImGui::TextUnformatted(shownFolder.c_str());
    bool accepted = false;
    if (ImGui::BeginListBox("##entries", ImVec2(420.0f, 240.0f))) {
      // The parent of a root is the root itself, so ".." at the top stays put.
      if (ImGui::Selectable("..")) chooser.Enter(chooser.folder.parent_path());
      // Iterates over a copy because Enter replaces chooser.entries in the middle of the loop when
      // a folder is picked.
      for (const FolderEntry& entry : std::vector<FolderEntry>(chooser.entries)) {
        ui_.RequireCharacters(entry.name);
        const std::string label = entry.folder ? entry.name + "/" : entry.name;
        if (!ImGui::Selectable(label.c_str(), !entry.folder && entry.name == chooser.name,
                               ImGuiSelectableFlags_AllowDoubleClick)) {
          continue;
        }
        if (entry.folder) {
          chooser.Enter(chooser.folder / entry.name);
        } else {
          chooser.name = entry.name;
          // A single click only fills the name field; a double click also accepts.
          accepted = ImGui::IsMouseDoubleClicked(0);
        }
      }
      ImGui::EndListBox();
    }
    // InputText comes first in the ||, so it is drawn every turn even when a double click already
    // accepted; Enter in the field accepts.
    accepted =
        ImGui::InputText("##name", &chooser.name, ImGuiInputTextFlags_EnterReturnsTrue) || accepted;
    ui_.RequireCharacters(chooser.name);
    if (!filterLabels.empty()) {
      // The index is only ever set from a position in filterLabels, and the list is not empty
      // here, so it is in range.
      const std::string current = filterLabels[size_t(chooser.filter)];
      if (ImGui::BeginCombo("##filter", current.c_str())) {
        for (size_t i = 0; i < filterLabels.size(); ++i) {
          if (ImGui::Selectable(filterLabels[i].c_str(), int(i) == chooser.filter)) {
            chooser.filter = int(i);
            chooser.Enter(chooser.folder);
          }
        }
        ImGui::EndCombo();
      }
    }
    if (!chooser.refusal.empty()) ImGui::TextColored(kRefusalColour, "%s", chooser.refusal.c_str());
    bool cancelled = false;
    // While an overwrite is waiting, yes and no replace OK and cancel: yes returns the waiting
    // path, no goes back to choosing.
    if (chooser.replacing) {
      ImGui::TextUnformatted(confirmText.c_str());
      if (RowButton(yes, 0, false)) result = chooser.replacing;
      if (RowButton(no, 1, false)) chooser.replacing.reset();
    } else {
      accepted = RowButton("OK", 0, false) || accepted;
      cancelled = RowButton(CancelLabel(), 1, false);
    }
    cancelled = cancelled || KeyPressed(ImGuiKey_Escape);
    ImGui::End();
    // Accepting is ignored while the question waits, so Enter or a double click cannot get past
    // it.
    if (accepted && !chooser.replacing) {
      // A Refusal is shown under the field from the next turn on, until another refusal replaces
      // it.
      FileChoice choice = ChooseFile(request, chooser.folder, text::Utf8ToCp932(chooser.name));
      if (const Refusal* refusal = std::get_if<Refusal>(&choice)) {
        chooser.refusal = ForDisplay(refusal->message);
        ui_.RequireCharacters(chooser.refusal);
      } else if (request.mode == FileDialogMode::kSave && fs::exists(std::get<fs::path>(choice))) {
        chooser.replacing = std::get<fs::path>(choice);
      } else {
        result = std::get<fs::path>(choice);
      }
    }
    // The loop ends once a path is chosen, by yes or by an accepted choice, or on a cancel.
    return !result && !cancelled;
  });
  // Answered gets the chosen path's text converted to CP932, or nothing when cancelled.
  Answered(result ? std::optional<std::string>(text::Utf8ToCp932(result->native())) : std::nullopt);
  return result;
}

}  // namespace nax::platform
