/*
 * Each dlg command edits or shows the single text dialog held by the command context, so every dlg
 * object shares it and the addressed object is never read. Texts and the limit are set first. The
 * show command then runs the window through the platform dialogs and reports the outcome.
 */
#include "script/data_objects/text_dialog_commands.h"

#include "data/text_dialog.h"
#include "script/command_context.h"
#include "script/command_rows.h"

namespace nax {
namespace {

using DialogCommand = void (*)(TNaxTextDialog& dialog, platform::Dialogs& dialogs,
                               CommandContext& context, const CommandPiece& line);

// The title, the prompt or the preset text.
template <std::string TNaxTextDialog::*Field>
void SetText(TNaxTextDialog& dialog, platform::Dialogs&, CommandContext& context,
             const CommandPiece& line) {
  // There is one template instance per TNaxTextDialog string member; the table binds t, c and p to
  // title, prompt and text.
  dialog.*Field = TextArgument(context, line, 1);
}

void Limit(TNaxTextDialog& dialog, platform::Dialogs&, CommandContext& context,
           const CommandPiece& line) {
  dialog.maxLength = IntegerArgument(context, line, 1);
}

void Reset(TNaxTextDialog& dialog, platform::Dialogs&, CommandContext&, const CommandPiece&) {
  dialog.Reset();
}

// The window took the player's input, so the game waits a moment before reading any.
void Show(TNaxTextDialog& dialog, platform::Dialogs& dialogs, CommandContext& context,
          const CommandPiece&) {
  const bool confirmed = dialog.Execute(dialogs);
  ReturnInteger(context, confirmed ? 1 : 0);
  // On cancel, slot 0 of ResultStr is cleared rather than left holding an earlier answer.
  context.SetSystemString("ResultStr", 0, confirmed ? dialog.text : std::string());
  context.Yield();
}

constexpr CommandRow<DialogCommand> kDialogCommands[] = {
    {PackCommandCode("t"), SetText<&TNaxTextDialog::title>},
    {PackCommandCode("c"), SetText<&TNaxTextDialog::prompt>},
    {PackCommandCode("p"), SetText<&TNaxTextDialog::text>},
    {PackCommandCode("l"), Limit},
    {PackCommandCode("i"), Reset},
    {PackCommandCode("e"), Show},
};

class TextDialogCommands final : public ObjectCommands {
 public:
  explicit TextDialogCommands(platform::Dialogs& dialogs) : dialogs_(dialogs) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    return RunCommandRow<DialogCommand>(kDialogCommands, line.code, context.TextDialog(), dialogs_,
                                        context, line);
  }

 private:
  // Held by reference, so the platform dialogs must outlive this handler.
  platform::Dialogs& dialogs_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeTextDialogCommands(platform::Dialogs& dialogs) {
  return std::make_unique<TextDialogCommands>(dialogs);
}

}  // namespace nax
