/*
 * Maps the button command codes to handlers and runs the one whose code matches the piece on a
 * button payload. RunButtonCommand returns false when no row matches, so callers can try other
 * families. The setters read integer argument 1, and each query returns 0 or 1 through the
 * interpreter's results.
 */
#include "script/display_objects/button_commands.h"

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/objects/command_piece.h"

namespace nax {
namespace {

using ButtonCommand = void (*)(TButtonLib&, CommandContext&, const CommandPiece&);

// As if the player clicked at the click offset point, with the interpreter's selection.
void Click(TButtonLib& button, CommandContext& context, const CommandPiece&) {
  // The point is the button's position plus its click offset, in the same scene coordinates that
  // the object's own Click passes after moving the mouse point by the camera.
  button.ButtonClick(uint32_t(context.State().selectionMask), button.X() + button.ClickOffsetX(),
                     button.Y() + button.ClickOffsetY());
}

void Check(TButtonLib& button, CommandContext& context, const CommandPiece& piece) {
  // Any nonzero argument checks the button, and 0 clears it; Lock below reads its argument the
  // same way.
  button.SetChecked(IntegerArgument(context, piece, 1) != 0);
}

void Lock(TButtonLib& button, CommandContext& context, const CommandPiece& piece) {
  button.SetLocked(IntegerArgument(context, piece, 1) != 0);
}

// A click is told once: the mark then runs out with the next frame.
void AskClicked(TButtonLib& button, CommandContext& context, const CommandPiece&) {
  const bool clicked = button.ClickCountdown() > 0;
  // The countdown is left at 1 rather than 0, so a second ?bc in the same frame still sees a
  // positive countdown and answers 1 again.
  if (clicked) button.SetClickCountdown(1);
  ReturnInteger(context, clicked ? 1 : 0);
}

void AskChecked(TButtonLib& button, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, button.Checked() ? 1 : 0);
}

void AskLocked(TButtonLib& button, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, button.Locked() ? 1 : 0);
}

constexpr CommandRow<ButtonCommand> kButtonCommands[] = {
    {PackCommandCode("bc"), Click},       {PackCommandCode("ck"), Check},
    {PackCommandCode("lk"), Lock},        {PackCommandCode("?bc"), AskClicked},
    {PackCommandCode("?ck"), AskChecked}, {PackCommandCode("?lk"), AskLocked},
};

}  // namespace

bool RunButtonCommand(TButtonLib& button, CommandContext& context, const CommandPiece& piece) {
  return RunCommandRow<ButtonCommand>(kButtonCommands, piece.code, button, context, piece);
}

}  // namespace nax
