// The text rules of the string commands over arbitrary bytes: the first byte picks numbers
// and flags, the rest is split at the first NUL into a format (or needle, or separator) and
// a text. The fmt formatting, the width conversions, div's splitter, the "{...}" pattern
// form, substrings, positions and replacing must neither crash nor break their own rules.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script/format_command.h"
#include "script/replacement_table.h"
#include "script/string_rules.h"
#include "script/width_conversion.h"
#include "text/sjis.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Every character of a full-width text is a pair.
bool AllPairs(std::string_view text) {
  for (size_t pos = 0; pos < text.size(); pos += 2) {
    if (nax::text::CharLength(text, pos, nax::text::IsCountedLeadByte) != 2) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t split = std::min(input.find('\0'), input.size());
  const std::string_view first = input.substr(0, split);
  const std::string_view second = input.substr(std::min(split + 1, input.size()));

  const nax::FormatArgument argument{(control & 1) != 0, static_cast<int32_t>(control) - 128,
                                     second};
  if (auto formatted = nax::FormatOneArgument(first, argument)) {
    Check(formatted->size() <= first.size() * (nax::kMaxFormatWidth + second.size() + 40));
  }

  const std::string full = nax::ToFullWidth(second);
  Check(full.size() % 2 == 0 && AllPairs(full));
  const std::string half = nax::ToHalfWidth(full);
  Check(nax::ToHalfWidth(nax::ToFullWidth(half)) == half);

  const auto pieces = nax::DivideText(first, second, (control & 2) != 0);
  Check(!pieces.empty());
  size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  Check(total <= second.size());

  if (!first.empty() && first[0] == '{') Check(nax::BracedPattern(first).size() < first.size());

  const int32_t start = static_cast<int8_t>(control);
  for (auto unit : {nax::TextUnit::kCharacters, nax::TextUnit::kBytes}) {
    Check(nax::Substring(second, start, control, unit).size() <= second.size());
    const int32_t position = nax::PositionIgnoringCase(first, second, unit);
    Check(position >= 0 && static_cast<size_t>(position) <= second.size());
  }
  nax::ReplaceIgnoringCase(second, first, "x");
  return 0;
}
