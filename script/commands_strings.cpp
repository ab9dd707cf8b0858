// The string commands: lengths, substrings and positions in characters or bytes, case,
// trimming, replacing, the data splitter, the width conversions, formatting, and matching
// and substituting through the regular-expression facility.
#include "plugins/regexp/regexp.h"
#include "script/format_command.h"
#include "script/general_command_table.h"
#include "script/interpreter.h"
#include "script/replacement_table.h"
#include "script/string_rules.h"
#include "script/width_conversion.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {

template <TextUnit unit>
void Length(TNaxScript& script, const CommandPiece& line) {
  const std::string text = TextArgument(script, line, 1);
  ReturnInteger(script, static_cast<int32_t>(TextLength(text, unit)));
}

template <TextUnit unit>
void Copy(TNaxScript& script, const CommandPiece& line) {
  const std::string text = TextArgument(script, line, 1);
  const int32_t start = IntegerArgument(script, line, 2);
  const int32_t count = IntegerArgument(script, line, 3);
  ReturnText(script, std::string(Substring(text, start, count, unit)));
}

template <TextUnit unit>
void Position(TNaxScript& script, const CommandPiece& line) {
  const std::string needle = TextArgument(script, line, 1);
  const std::string text = TextArgument(script, line, 2);
  ReturnInteger(script, PositionIgnoringCase(needle, text, unit));
}

void Replace(TNaxScript& script, const CommandPiece& line) {
  const std::string text = TextArgument(script, line, 1);
  const std::string from = TextArgument(script, line, 2);
  const std::string to = TextArgument(script, line, 3);
  ReturnText(script, ReplaceIgnoringCase(text, from, to));
}

// A command that returns its one text argument changed.
template <std::string (*change)(std::string_view)>
void ChangeText(TNaxScript& script, const CommandPiece& line) {
  ReturnText(script, change(TextArgument(script, line, 1)));
}

std::string Trimmed(std::string_view text) { return std::string(text::Trim(text)); }

void Divide(TNaxScript& script, const CommandPiece& line) {
  const std::string separator = TextArgument(script, line, 1);
  const std::string text = TextArgument(script, line, 2);
  const bool dropBlanks = IntegerArgument(script, line, 3) == 1;
  ReturnPieces(script, DivideText(separator, text, dropBlanks));
}

// Pairs of format and value; a pair with an empty format, or whose formatting fails, adds
// nothing.
void Format(TNaxScript& script, const CommandPiece& line) {
  std::string result;
  for (size_t i = 1; i <= WrittenArguments(line); i += 2) {
    const std::string format = TextArgument(script, line, i);
    if (format.empty()) continue;
    const ScriptValue value = script.Evaluate(line.Arg(i + 1));
    const FormatArgument argument{value.kind == ValueKind::kInteger, value.integer, value.text};
    if (std::optional<std::string> formatted = FormatOneArgument(format, argument)) {
      result += *formatted;
    }
  }
  ReturnText(script, std::move(result));
}

// "{...}" is the pattern as written, so that it may hold commas; anything else is evaluated.
std::string PatternArgument(TNaxScript& script, const CommandPiece& line) {
  const std::string& argument = line.Arg(1);
  if (argument.starts_with('{')) return std::string(BracedPattern(argument));
  return TextArgument(script, line, 1);
}

void Match(TNaxScript& script, const CommandPiece& line) {
  const std::string pattern = PatternArgument(script, line);
  const std::string text = TextArgument(script, line, 2);
  std::vector<std::string> pieces;
  try {
    pieces = RegExpMatches(*script.Collaborators().regexp, pattern, text);
  } catch (const EBRegExpError&) {
    pieces.clear();  // the facility raises only when told to; a failure is no match
  }
  ReturnPieces(script, pieces);
}

void Substitute(TNaxScript& script, const CommandPiece& line) {
  const std::string pattern = PatternArgument(script, line);
  std::string text = TextArgument(script, line, 2);
  try {
    text = RegExpSubstitute(*script.Collaborators().regexp, pattern, text);
  } catch (const EBRegExpError&) {
    // the text stays as it was
  }
  ReturnText(script, std::move(text));
}

constexpr GeneralCommandEntry kCommands[] = {
    {"len", Length<TextUnit::kCharacters>},
    {"hlen", Length<TextUnit::kBytes>},
    {"copy", Copy<TextUnit::kCharacters>},
    {"cpy", Copy<TextUnit::kCharacters>},
    {"hcpy", Copy<TextUnit::kBytes>},
    {"pos", Position<TextUnit::kCharacters>},
    {"hpos", Position<TextUnit::kBytes>},
    {"rep", Replace},
    {"lowc", ChangeText<text::ToLower>},
    {"upc", ChangeText<text::ToUpper>},
    {"trim", ChangeText<Trimmed>},
    {"zenc", ChangeText<ToFullWidth>},
    {"hanc", ChangeText<ToHalfWidth>},
    {"div", Divide},
    {"fmt", Format},
    {"bmat", Match},
    {"bspl", Match},
    {"bsub", Substitute},
    {"btra", Substitute},
};

}  // namespace

std::span<const GeneralCommandEntry> StringCommands() { return kCommands; }

}  // namespace nax
