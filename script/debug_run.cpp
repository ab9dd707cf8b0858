// Running on to a chosen line (the debugger and the debug keys): the run clicks every step,
// runs frames back to back and many pieces per step until the reader reaches the line's
// label and offset; the fast flavour holds visible and audible changes back until then.
#include "script/interpreter.h"
#include "text/sjis.h"

namespace nax {

void TNaxScript::RunToLine(int32_t line, bool fast) {
  const std::optional<TNaxReader::LabelOffset> target = reader_.LabelBeforeLine(line - 1);
  if (!target) return;
  EndDebugRun();
  debugRun_ = {reader_.FileName(), target->label, target->offset, fast, true};
  collaborators_.overlays->StartSceneSkip();
  if (!fast) return;
  objects_.RecordStates();
  objects_.SetDeferDisplayChanges(true);
  collaborators_.sound->SuspendUpdates(true);
  collaborators_.stage->SuspendUpdates(true);
}

void TNaxScript::CheckDebugRunTarget() {
  const bool leftFile = !text::EqualsIgnoringCase(reader_.FileName(), debugRun_.file);
  const bool reached = text::EqualsIgnoringCase(reader_.CurrentLabelName(), debugRun_.label) &&
                       reader_.LineInLabel() >= debugRun_.offset;
  if (leftFile || reached) EndDebugRun();
}

void TNaxScript::EndDebugRun() {
  if (!debugRun_.active) return;
  const bool fast = debugRun_.fast;
  debugRun_ = {};
  if (fast) {
    objects_.SetDeferDisplayChanges(false);
    objects_.ApplyRecordedStates();
    collaborators_.sound->SuspendUpdates(false);
    collaborators_.stage->SuspendUpdates(false);
  }
  collaborators_.input->Reset();
  collaborators_.stage->ResetCells();
}

}  // namespace nax
