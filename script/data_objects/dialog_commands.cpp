/*
 * Runs the commands of the dlgs family. Each code in a constant table maps to a function that
 * receives a DialogCall, which bundles the command, the platform dialogs, the message boxes and
 * the shared ScriptFiles. Integer answers go back through the return helpers. Texts such as a
 * chosen colour or file go to the system string ResultStr. After any known command the handler
 * resets the input the window took.
 */
#include "script/data_objects/dialog_commands.h"

#include <cstdio>

#include "engine/system_dialogs.h"
#include "platform/diagnostics.h"
#include "platform/dialogs.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/data_objects/command_call.h"
#include "script/data_objects/line_texts.h"
#include "script/data_objects/script_files.h"
#include "script/data_objects/string_list_object.h"
#include "text/encoding.h"
#include "text/lines.h"
#include "text/splitter.h"

namespace nax {

using text::operator""_sj;

namespace {

struct DialogCall : CommandCall {
  platform::Dialogs& dialogs;
  SystemDialogs& boxes;
  ScriptFiles& files;

  // An empty title is the application's.
  std::string Title(size_t index) const {
    std::string title = Text(index);
    return title.empty() ? boxes.ApplicationTitle() : title;
  }
};

using DialogCommand = void (*)(const DialogCall& call);

// Arguments are text, title, first button and second button. With no second button text, the
// one-button box is shown and the answer is always 1; otherwise the two-button box's own answer is
// returned.
void MessageBox(const DialogCall& call) {
  const std::string text = call.Text(1);
  const std::string title = call.Text(2);
  const std::string second = call.Text(4);
  if (second.empty()) {
    call.boxes.MessageBox1(title, text, call.Text(3));
    ReturnInteger(call.context, 1);
  } else {
    ReturnInteger(call.context, call.boxes.MessageBox2(title, text, call.Text(3), second));
  }
}

void Colour(const DialogCall& call) {
  // Only the low 24 bits are kept, dropping any top byte, so an argument of -1 starts the chooser
  // at 0xFFFFFF.
  const uint32_t start = uint32_t(call.Integer(1)) & 0xFFFFFFu;
  const std::optional<uint32_t> chosen =
      call.dialogs.ShowColourDialog({.caption = call.boxes.ApplicationTitle(), .colour = start});
  // A cancelled chooser answers 0 followed by the starting colour.
  const uint32_t colour = chosen.value_or(start);
  const int32_t results[] = {chosen ? 1 : 0, int32_t(colour)};
  ReturnIntegers(call.context, results);
  char text[8];
  // The colour is written as "$" and six lowercase hexadecimal digits, so 0x00FF80 gives
  // "$00ff80". The eight-byte buffer holds those seven characters plus the terminator.
  std::snprintf(text, sizeof text, "$%.6x", unsigned(colour));
  call.context.SetSystemString("ResultStr", 0, text);
}

void Font(const DialogCall& call) {
  // Nothing is shown, and the command answers 0.
  platform::ReportToDeveloper("the font dialog is not available yet; the game goes on");
  ReturnInteger(call.context, 0);
}

// "description|pattern|description|pattern…"
std::vector<platform::FileFilter> Filters(std::string_view text) {
  std::vector<platform::FileFilter> filters;
  if (text.empty()) return filters;
  // Splitting only outside quotes lets a quoted description contain "|". Parts are taken in pairs,
  // so a trailing description without a pattern is dropped: "Text|*.txt|All" gives one filter.
  const std::vector<std::string> parts = text::SplitOutsideQuotes(text, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

// The chosen file in the game folder's form, or nothing.
std::optional<std::filesystem::path> ChooseFile(const DialogCall& call,
                                                platform::FileDialogMode mode) {
  // Arguments are file name, title, folder, default extension and filters. The leading dot is
  // removed, so ".txt" and "txt" give the same default extension.
  std::string extension = call.Text(4);
  if (extension.starts_with('.')) extension.erase(0, 1);
  std::optional<std::filesystem::path> chosen = call.dialogs.ShowFileDialog({
      .mode = mode,
      .caption = call.Title(2),
      .folder = call.files.DiskPath(call.Text(3)).lexically_normal(),
      .fileName = ScriptFiles::DiskForm(call.Text(1)),
      .defaultExtension = extension,
      .filters = Filters(call.Text(5)),
  });
  ReturnInteger(call.context, chosen ? 1 : 0);
  // ResultStr is written only when a file was chosen, and it holds the file in the script's path
  // form.
  if (chosen) call.context.SetSystemString("ResultStr", 0, ScriptFiles::ScriptPathText(*chosen));
  return chosen;
}

void OpenFile(const DialogCall& call) { ChooseFile(call, platform::FileDialogMode::kOpen); }

void SaveFile(const DialogCall& call) {
  // A pick is recorded in the shared ScriptFiles only when the save chooser returned a file.
  if (auto chosen = ChooseFile(call, platform::FileDialogMode::kSave))
    call.files.SetPicked(*chosen);
}

// With one button text the window has that button alone, and always answers 1.
void TextBox(const DialogCall& call) {
  std::string first = call.Text(4);
  std::string second = call.Text(5);
  // There is one button when the first text is given and the second is not.
  const bool oneButton = !first.empty() && second.empty();
  // With neither text, the buttons read OK and Cancel.
  if (first.empty() && second.empty()) {
    first = "OK";
    second = "Cancel";
  }
  const std::string group = call.Text(3);
  const std::string preset = call.Text(1);
  std::optional<std::string> entered = call.dialogs.ShowTextDialog({
      .caption = call.Title(2),
      .group = group.empty() ? "テキストを入力してください"_sj : group,
      .text = preset,
      .okText = first,
      .cancelText = oneButton ? std::string() : second,
  });
  // A confirmed entry answers 1. With one button the answer is 1 even when the window returns
  // nothing, and ResultStr then gets the preset text back.
  ReturnInteger(call.context, entered || oneButton ? 1 : 0);
  call.context.SetSystemString("ResultStr", 0, entered.value_or(oneButton ? preset : ""));
}

void Memo(const DialogCall& call) {
  // Without a list of that name, the box shows an empty text and nothing is written back.
  TNaxObjectDataStringList* list = FindStringList(call.context, call.Text(1));
  const std::string joined = list ? JoinedByLineBreaks(list->Lines()) : std::string();
  const bool editable = call.Integer(7) == 1;
  std::optional<std::string> confirmed = call.dialogs.ShowMemoDialog({
      .caption = call.Title(2),
      .group = call.Text(3),
      .text = joined,
      .copyText = call.Text(4),
      .okText = call.Text(5),
      .cancelText = call.Text(6),
      .editable = editable,
      .width = call.Integer(8),
      .height = call.Integer(9),
  });
  // The lines are replaced only when the box was confirmed, argument 7 was exactly 1 and the list
  // exists.
  if (confirmed && editable && list) list->Lines() = text::SplitLines(*confirmed);
  ReturnInteger(call.context, confirmed ? 1 : 0);
}

constexpr CommandRow<DialogCommand> kDialogCommands[] = {
    {PackCommandCode("d"), MessageBox}, {PackCommandCode("c"), Colour},
    {PackCommandCode("f"), Font},       {PackCommandCode("o"), OpenFile},
    {PackCommandCode("s"), SaveFile},   {PackCommandCode("t"), TextBox},
    {PackCommandCode("sl"), Memo},
};

class DialogCommands final : public ObjectCommands {
 public:
  DialogCommands(platform::Dialogs& dialogs, SystemDialogs& boxes,
                 std::shared_ptr<ScriptFiles> files)
      : dialogs_(dialogs), boxes_(boxes), files_(std::move(files)) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    const bool known = RunCommandRow<DialogCommand>(
        kDialogCommands, line.code, DialogCall{{context, line}, dialogs_, boxes_, *files_});
    // An unknown code leaves the input untouched and returns false.
    if (known) context.ResetInput();
    return known;
  }

 private:
  platform::Dialogs& dialogs_;
  SystemDialogs& boxes_;
  std::shared_ptr<ScriptFiles> files_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeDialogCommands(platform::Dialogs& dialogs, SystemDialogs& boxes,
                                                   std::shared_ptr<ScriptFiles> files) {
  return std::make_unique<DialogCommands>(dialogs, boxes, std::move(files));
}

}  // namespace nax
