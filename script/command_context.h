// What a command handler may ask of the interpreter that runs it: its arguments evaluated,
// the result variables set, an error reported, a request raised, time held back, the
// objects commands reach, and the engine pieces a family works with. The interpreter
// implements it; handlers never see the interpreter itself, so a family can be tested
// against a small stand-in and cannot reach into the interpreter's running state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/interpreter_state.h"
#include "script/objects/command_piece.h"
#include "script/objects/value.h"

namespace nax {

namespace platform {
class Clock;
}  // namespace platform

class DataLookup;
class RuntimeRandom;
class ScriptStage;
class SharedRandom;
class TNaxObjectManager;
class TNaxPath;
class TNaxReader;
class TNaxTextDialog;

class CommandContext {
 public:
  // ResultInt and ResultStr have this many elements.
  static constexpr size_t kResultSlots = 16;

  virtual ~CommandContext() = default;

  // ---- Arguments ----
  // At the current routine depth.
  virtual ScriptValue Evaluate(std::string_view expression) = 0;
  // Taken as written when it begins with "@@", else evaluated.
  virtual std::string LabelArgument(std::string_view argument) = 0;

  // ---- Results ----
  // Empties every element of ResultInt, ResultStr and ResultObj.
  virtual void ClearResults() = 0;
  // Elements of the system and result variables, whatever their access flags.
  virtual void SetSystemInteger(std::string_view name, int64_t index, int32_t value) = 0;
  virtual void SetSystemString(std::string_view name, int64_t index, std::string value) = 0;
  virtual void SetSystemObject(std::string_view name, int64_t index, std::string objectName) = 0;

  // ---- Errors, requests and time ----
  // Logs "[ERROR]:" + message + subject and sets the script-error flag.
  virtual void ScriptError(std::string_view message, std::string_view subject = {}) = 0;
  // Leaves an engine request, with the label of a script that replaces the built-in screen.
  virtual void RaiseRequest(uint8_t code, std::string label) = 0;
  // The label alone, for the request the controller finds next.
  virtual void SetRequestLabel(std::string label) = 0;
  // The next step advances no time.
  virtual void FreezeOneStep() = 0;
  // The next step executes nothing (unless frames are unlimited).
  virtual void Yield() = 0;
  // Runs `action` once the current piece is done, and ends the step there: for what resets
  // the interpreter (loading a game), which must not happen inside the handler of an
  // object the reset destroys.
  virtual void AfterPiece(std::function<void()> action) = 0;

  // ---- The interpreter's settings and input ----
  // The settings a save keeps: modes, masks, locks, cursor and navigation settings.
  virtual ScriptStateRecord& State() = 0;
  // Steps left in which a click taken is still told.
  virtual int32_t ClickCooldown() const = 0;
  virtual void SetClickCooldown(int32_t steps) = 0;
  // Moves the mouse to the nearest hot spot in the direction.
  virtual void Navigate(int dx, int dy) = 0;
  // Forgets mouse positions and key states (after a dialog took the input).
  virtual void ResetInput() = 0;

  // ---- Engine state the "sys" commands set ----
  // Whose state those commands set: the root interpreter's while the redirection is on.
  virtual CommandContext& StateOwner() = 0;
  // Normal reading, and frames limited again.
  virtual void ClearReadMode() = 0;
  virtual int32_t AutoReadDelay() const = 0;
  virtual void SetAutoReadDelay(int32_t ms) = 0;
  // Whether the current frame counts as skipping.
  virtual bool FramesUnlimited() const = 0;
  // Whether the read mode may be entered now.
  virtual bool ReadModeAllowed(ReadMode mode) const = 0;
  // Set by a reset, kept by a load, never saved.
  virtual SessionState& Session() = 0;
  // Starts the cell drawing afresh (after the interlace setting changed).
  virtual void ResetCellDrawing() = 0;

  // ---- What commands act on ----
  // The interpreter's own objects.
  virtual TNaxObjectManager& Objects() = 0;
  // Where object commands find their objects: the root interpreter's while it shares them.
  virtual TNaxObjectManager& CommandObjects() = 0;
  // Whether this interpreter's object commands act on the root interpreter's objects.
  virtual bool SharesRootObjects() const = 0;
  // The path list file names resolve through: the root's while shared.
  virtual TNaxPath& PathList() = 0;
  // The screen and camera beside the objects commands act on: the root's while shared.
  virtual ScriptStage& Stage() = 0;
  // The interpreter's text input window ("dlg"), kept with a saved game.
  virtual TNaxTextDialog& TextDialog() = 0;
  // The reader of this interpreter's script files, with its text replacements.
  virtual TNaxReader& Reader() = 0;
  virtual const DataLookup& Data() const = 0;
  virtual platform::Clock& Clock() = 0;
  // The script's own random numbers, and the sequence animations and the camera draw from.
  virtual RuntimeRandom& Random() = 0;
  virtual SharedRandom& SharedSequence() = 0;
};

// ---- Arguments and results every family reads and returns the same way ----
// The piece pads its items, so only the count it keeps tells what was written.
inline size_t WrittenArguments(const CommandPiece& piece) {
  return piece.written > 0 ? piece.written - 1 : 0;
}
inline bool Given(const CommandPiece& piece, size_t index) { return !piece.Arg(index).empty(); }
// Item `index` evaluated, its integer or its text reading.
int32_t IntegerArgument(CommandContext& context, const CommandPiece& piece, size_t index);
std::string TextArgument(CommandContext& context, const CommandPiece& piece, size_t index);

// A data file name as the path list finds it (the find is logged), or as written when no
// folder holds it, so that the load fails naming it; an empty name stays empty.
std::string ResolveThroughPaths(CommandContext& context, std::string_view name);
// Argument 1 of "dc" or "sc": a channel below `count`; otherwise the command's range message
// and nothing.
std::optional<int> ChannelArgument(CommandContext& context, const CommandPiece& piece, int count);

// Each empties ResultInt, ResultStr and ResultObj first, so call it once the arguments are
// read (they may name a result variable).
void ReturnInteger(CommandContext& context, int32_t value);
// ResultInt[0], [1] ... as many as the array holds.
void ReturnIntegers(CommandContext& context, std::span<const int32_t> values);
void ReturnText(CommandContext& context, std::string text);
// ResultStr[0], [1] ... as many as the array holds.
void ReturnTexts(CommandContext& context, std::span<const std::string> texts);
void ReturnObject(CommandContext& context, std::string name);
// ResultInt = the number of pieces; ResultStr holds as many of the first ones as it has room for.
void ReturnPieces(CommandContext& context, const std::vector<std::string>& pieces);

}  // namespace nax
