// The commands that reach past the script: requests to the engine controller (the other
// script thread, a debug stop), the redirection of lookups to the parent interpreter, and
// the author's debugging output in a box or in the error log.
#include "script/general_command_table.h"
#include "script/interpreter.h"
#include "shell/error_log.h"
#include "shell/message_table.h"
#include "shell/system_dialogs.h"

namespace nax {
namespace {

void DebugStop(TNaxScript& script, const CommandLine&) { script.SetRequest(request::kDebugStop); }

// 0 goes back to the game thread, 1 opens the system thread at the label.
void SwitchThread(TNaxScript& script, const CommandLine& line) {
  switch (IntegerArgument(script, line, 1)) {
    case 0:
      script.SetRequest(request::kGameThread);
      break;
    case 1:
      script.SetRequestLabel(script.LabelArgument(line.Arg(2)));
      script.SetRequest(request::kSystemThread);
      break;
    default:
      break;
  }
}

void Redirect(TNaxScript& script, const CommandLine& line) {
  script.State().sharedObjects = IntegerArgument(script, line, 1) != 0;
}

void DebugBox(TNaxScript& script, const CommandLine& line) {
  const std::string text = TextArgument(script, line, 1);
  SystemDialogs* dialogs = script.Services().dialogs;
  if (!dialogs) return;
  const MessageTable* messages = script.Services().messages;
  dialogs->MessageBox1("", script.Reader().PositionText() + "\r\n" + text,
                       messages ? messages->Message("OK") : std::string());
}

// A line of the error log that is not an error.
void DebugOutput(TNaxScript& script, const CommandLine& line) {
  script.Log().LogLine("output:" + TextArgument(script, line, 1));
}

constexpr GeneralCommandEntry kCommands[] = {
    {"dbrk", DebugStop}, {"thrd", SwitchThread}, {"srct", Redirect},
    {"ddlg", DebugBox},  {"dout", DebugOutput},
};

}  // namespace

std::span<const GeneralCommandEntry> SystemCommands() { return kCommands; }

}  // namespace nax
