/*
 * Carries out a script's message-window commands. The kMessageCommands table maps each command
 * code, packed by PackCommandCode, to a handler. The handler reads its arguments from the piece,
 * evaluating them in the context where the command needs it, and passes them to the TMessageLib
 * window. Setters change the window or append inline codes to its text. The queries ("gt" and the
 * codes starting with "?") write their answer into the context's results instead.
 * RunMessageCommand is the one entry point and dispatches on the piece's code.
 */
#include "script/display_objects/message_commands.h"

#include <array>
#include <string>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/display_objects/image_commands.h"
#include "script/objects/command_piece.h"
#include "script/string_rules.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

using MessageCommand = void (*)(TMessageLib&, CommandContext&, const CommandPiece&);

// Only an argument of exactly 1 counts as on, so 2 or -1 read as off; Vertical, by contrast, takes
// any nonzero value.
bool Flag(CommandContext& context, const CommandPiece& piece) {
  return IntegerArgument(context, piece, 1) == 1;
}

// As written, unevaluated; a text in braces is taken without them.
void Text(TMessageLib& window, CommandContext&, const CommandPiece& piece) {
  const std::string& argument = piece.Arg(1);
  // A leading brace sends the whole argument through BracedPattern; any other text, an empty one
  // included, goes to the window unchanged.
  window.AddText(argument.starts_with('{') ? BracedPattern(argument) : argument);
}

void Value(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  // Unlike "t", the argument is evaluated as an expression first, so "o" shows a computed value.
  const ScriptValue value = context.Evaluate(piece.Arg(1));
  // Any other kind, such as an error result, is reported together with the raw argument and adds
  // nothing to the window.
  if (value.kind != ValueKind::kInteger && value.kind != ValueKind::kString) {
    context.ScriptError("\\o：不正な値が入力されました："_sj, piece.Arg(1));
    return;
  }
  // Both accepted kinds are added through value.text; the integer field is not formatted here.
  window.AddText(value.text);
}

void NewLine(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  // The line break is not a call: it goes into the text stream as the inline code "n,<count>", so
  // a count of 2 appends "n,2" at this point in the text.
  window.AddCode("n," + std::to_string(IntegerArgument(context, piece, 1)));
}

void PenPosition(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  // The pen move is appended the same way, so arguments 10 and 20 give the code "p,10,20".
  window.AddCode("p," + std::to_string(IntegerArgument(context, piece, 1)) + "," +
                 std::to_string(IntegerArgument(context, piece, 2)));
}

void Pause(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetWait(IntegerArgument(context, piece, 1));
}

void CleanPage(TMessageLib& window, CommandContext&, const CommandPiece&) { window.NewPage(); }

void Advance(TMessageLib& window, CommandContext&, const CommandPiece&) {
  window.Advance(0xFFFFFFFFu);
}

void Speaker(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetSpeakerName(TextArgument(context, piece, 1));
}

void Voice(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  // Playback defaults to on when the second argument is absent; when it is given, only 1 plays, so
  // 0 or 2 sets the voice without playing it.
  const bool play = !Given(piece, 2) || IntegerArgument(context, piece, 2) == 1;
  // The file name is resolved through the path list before the window sees it.
  window.SetVoice(ResolveThroughPaths(context, TextArgument(context, piece, 1)), play);
  context.FreezeOneStep();
}

void Log(TMessageLib& window, CommandContext&, const CommandPiece&) { window.SendToLog(); }

void Area(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetArea(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
                 IntegerArgument(context, piece, 3), IntegerArgument(context, piece, 4));
}

void Vertical(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetVertical(IntegerArgument(context, piece, 1) != 0);
}

void Indent(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetIndent(IntegerArgument(context, piece, 1));
}

void HangingOpeners(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetHangingOpeners(TextArgument(context, piece, 1));
}

void AutoWait(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetAutoWaitCounting(Flag(context, piece));
}

void AutoScroll(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetAutoScroll(Flag(context, piece));
}

void VoiceVolume(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetVoiceVolume(IntegerArgument(context, piece, 1));
}

void VoiceSkip(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetVoiceSkipThreshold(IntegerArgument(context, piece, 1));
}

void VoiceStart(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetVoiceStart(IntegerArgument(context, piece, 1));
}

void VoiceGain(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  window.SetVoiceGainControl(IntegerArgument(context, piece, 1));
}

// ---- Queries ----

void AskVisibleText(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  // Booleans are answered as the integers 1 or 0, as in the other flag queries below.
  ReturnInteger(context, window.HasVisibleText() ? 1 : 0);
}

void AskState(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, window.State());
}

void AskPen(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  // The pen is answered as two integers, x then y.
  const std::array<int32_t, 2> pen{window.PenPosition().x, window.PenPosition().y};
  ReturnIntegers(context, pen);
}

void AskAutoWait(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, window.AutoWaitCounting() ? 1 : 0);
}

void AskAutoScroll(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, window.AutoScroll() ? 1 : 0);
}

void AskIndent(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, window.Indent());
}

void AskHangingOpeners(TMessageLib& window, CommandContext& context, const CommandPiece&) {
  ReturnText(context, window.HangingOpeners());
}

// Each query reads back the setter whose code it repeats after a "?", for example "?tp" for "tp";
// "gt" is a query without one.
constexpr CommandRow<MessageCommand> kMessageCommands[] = {
    {PackCommandCode("t"), Text},
    {PackCommandCode("o"), Value},
    {PackCommandCode("n"), NewLine},
    {PackCommandCode("tp"), PenPosition},
    {PackCommandCode("w"), Pause},
    {PackCommandCode("cc"), CleanPage},
    {PackCommandCode("mc"), Advance},
    {PackCommandCode("ac"), Speaker},
    {PackCommandCode("wf"), Voice},
    {PackCommandCode("lg"), Log},
    {PackCommandCode("ts"), Area},
    {PackCommandCode("ls"), Vertical},
    {PackCommandCode("ns"), Indent},
    {PackCommandCode("nsw"), HangingOpeners},
    {PackCommandCode("ap"), AutoWait},
    {PackCommandCode("as"), AutoScroll},
    {PackCommandCode("wv"), VoiceVolume},
    {PackCommandCode("sv"), VoiceSkip},
    {PackCommandCode("sk"), VoiceStart},
    {PackCommandCode("agc"), VoiceGain},
    {PackCommandCode("gt"), AskVisibleText},
    {PackCommandCode("?mc"), AskState},
    {PackCommandCode("?tp"), AskPen},
    {PackCommandCode("?ap"), AskAutoWait},
    {PackCommandCode("?as"), AskAutoScroll},
    {PackCommandCode("?ns"), AskIndent},
    {PackCommandCode("?nsw"), AskHangingOpeners},
};

}  // namespace

bool RunMessageCommand(TMessageLib& window, CommandContext& context, const CommandPiece& piece) {
  // Looks piece.code up in kMessageCommands and runs the matching handler with this window,
  // context and piece.
  return RunCommandRow<MessageCommand>(kMessageCommands, piece.code, window, context, piece);
}

}  // namespace nax
