/*
 * Shared helpers for command handlers: arguments are evaluated through the context, file names are
 * resolved through its path list, and channel numbers are checked. Results are written into the
 * ResultInt, ResultStr and ResultObj system variables.
 */
#include "script/command_context.h"

#include <algorithm>
#include <utility>

#include "data/path_list.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

int32_t IntegerArgument(CommandContext& context, const CommandPiece& piece, size_t index) {
  // An error value still yields its integer field; no separate check is made here.
  return context.Evaluate(piece.Arg(index)).integer;
}

std::string TextArgument(CommandContext& context, const CommandPiece& piece, size_t index) {
  return context.Evaluate(piece.Arg(index)).text;
}

std::string ResolveThroughPaths(CommandContext& context, std::string_view name) {
  if (name.empty()) return {};
  // An unresolved name is given back as written, so the later load fails naming it.
  std::string found = context.PathList().Resolve(name, true);
  return found.empty() ? std::string(name) : found;
}

std::optional<int> ChannelArgument(CommandContext& context, const CommandPiece& piece, int count) {
  const int32_t channel = IntegerArgument(context, piece, 1);
  // Valid channels are 0 to count-1.
  if (channel >= 0 && channel < count) return channel;
  // Any command other than "dc" gets the "sc" message.
  context.ScriptError(piece.code == PackCommandCode("dc")
                          ? "\\dc:範囲外のチャンネルを指定しました"_sj
                          : "\\sc:範囲外のチャンネルを指定しました"_sj);
  return std::nullopt;
}

void ReturnInteger(CommandContext& context, int32_t value) {
  context.ClearResults();
  context.SetSystemInteger("ResultInt", 0, value);
}

void ReturnIntegers(CommandContext& context, std::span<const int32_t> values) {
  context.ClearResults();
  // Values past the array's 16 elements are dropped, for example 20 values write ResultInt[0] to
  // [15].
  const size_t count = std::min(values.size(), CommandContext::kResultSlots);
  for (size_t i = 0; i < count; ++i) {
    context.SetSystemInteger("ResultInt", static_cast<int64_t>(i), values[i]);
  }
}

void ReturnText(CommandContext& context, std::string text) {
  context.ClearResults();
  context.SetSystemString("ResultStr", 0, std::move(text));
}

void ReturnTexts(CommandContext& context, std::span<const std::string> texts) {
  context.ClearResults();
  const size_t count = std::min(texts.size(), CommandContext::kResultSlots);
  for (size_t i = 0; i < count; ++i) {
    context.SetSystemString("ResultStr", static_cast<int64_t>(i), texts[i]);
  }
}

void ReturnObject(CommandContext& context, std::string name) {
  context.ClearResults();
  context.SetSystemObject("ResultObj", 0, std::move(name));
}

void ReturnPieces(CommandContext& context, const std::vector<std::string>& pieces) {
  context.ClearResults();
  // The count is the full number of pieces, capped at INT32_MAX, even when ResultStr keeps only
  // the first 16 of them.
  context.SetSystemInteger("ResultInt", 0,
                           static_cast<int32_t>(std::min<size_t>(pieces.size(), INT32_MAX)));
  for (size_t i = 0; i < pieces.size() && i < CommandContext::kResultSlots; ++i) {
    context.SetSystemString("ResultStr", static_cast<int64_t>(i), pieces[i]);
  }
}

}  // namespace nax
