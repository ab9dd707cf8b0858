// The commands that reach past the script: requests to the engine controller (the other
// script thread, a debug stop), the redirection of lookups to the parent interpreter, and
// the author's debugging output in a box or in the error log.
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "script/general_command_table.h"
#include "script/interpreter.h"

namespace nax {
namespace {

void DebugStop(TNaxScript& script, const CommandPiece&) { script.SetRequest(request::kDebugStop); }

// 0 goes back to the game thread, 1 opens the system thread at the label.
void SwitchThread(TNaxScript& script, const CommandPiece& line) {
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

void Redirect(TNaxScript& script, const CommandPiece& line) {
  script.State().sharedObjects = IntegerArgument(script, line, 1) != 0;
}

void DebugBox(TNaxScript& script, const CommandPiece& line) {
  const std::string text = TextArgument(script, line, 1);
  const ScriptCollaborators& collaborators = script.Collaborators();
  collaborators.dialogs->MessageBox1("", script.Reader().PositionText() + "\r\n" + text,
                                     collaborators.messages->Message("OK"));
}

// A line of the error log that is not an error.
void DebugOutput(TNaxScript& script, const CommandPiece& line) {
  script.Log().LogLine("output:" + TextArgument(script, line, 1));
}

constexpr GeneralCommandEntry kCommands[] = {
    {"dbrk", DebugStop}, {"thrd", SwitchThread}, {"srct", Redirect},
    {"ddlg", DebugBox},  {"dout", DebugOutput},
};

}  // namespace

std::span<const GeneralCommandEntry> SystemCommands() { return kCommands; }

}  // namespace nax
