#include "script/command_context.h"

#include <algorithm>
#include <utility>

namespace nax {

int32_t IntegerArgument(CommandContext& context, const CommandPiece& piece, size_t index) {
  return context.Evaluate(piece.Arg(index)).integer;
}

std::string TextArgument(CommandContext& context, const CommandPiece& piece, size_t index) {
  return context.Evaluate(piece.Arg(index)).text;
}

void ReturnInteger(CommandContext& context, int32_t value) {
  context.ClearResults();
  context.SetSystemInteger("ResultInt", 0, value);
}

void ReturnIntegers(CommandContext& context, std::span<const int32_t> values) {
  context.ClearResults();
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
  context.SetSystemInteger("ResultInt", 0,
                           static_cast<int32_t>(std::min<size_t>(pieces.size(), INT32_MAX)));
  for (size_t i = 0; i < pieces.size() && i < CommandContext::kResultSlots; ++i) {
    context.SetSystemString("ResultStr", static_cast<int64_t>(i), pieces[i]);
  }
}

}  // namespace nax
