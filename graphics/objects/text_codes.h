// The style codes a message text carries in square brackets: finding a code's extent in
// the text (brackets nest), splitting it into name and arguments, reading its integers and
// "$" colours, and the table of the 25 names with the disable bit of each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

enum class TextCode : uint8_t {
  kColour,
  kFont,
  kIndentBy,
  kIndentByPercent,
  kNewLine,
  kNewLinePercent,
  kNewLineNoIndent,
  kNewLineNoIndentPercent,
  kPosition,
  kPositionPercent,
  kCentre,
  kRight,
  kSize,
  kSizePercent,
  kPitch,
  kPitchPercent,
  kWait,
  kSpeed,
  kRubyPitch,
  kRubySize,
  kRuby,
  kRubyOffset,
  kRubyFont,
  kRubyColour,
  kLimit
};

// Which of the three disabled-code bytes (0 = A, 1 = B, 2 = C) and which bit turn a code off.
struct TextCodeInfo {
  TextCode code;
  uint8_t group;
  uint8_t bit;
};

// The code of a lower-cased name; none for names the window does not know.
const TextCodeInfo* FindTextCode(std::string_view name);

// The position just past the "]" that closes the "[" at `open`, or the text's end when
// none does. Shift-JIS pairs are stepped over whole.
size_t CodeEnd(std::string_view text, size_t open);

// A code's inside split at the commas outside nested brackets; `name` lower-cased;
// `rest` is everything after the name's comma, for codes that take a whole text.
struct SplitCode {
  std::string name;
  std::vector<std::string_view> args;
  std::string_view rest;
};
SplitCode SplitTextCode(std::string_view inside);

// A decimal integer (colours also "$" hexadecimal, read as 64 bits and kept to the low
// 32); none for an empty or malformed argument.
std::optional<int32_t> ParseCodeInteger(std::string_view arg, bool colour = false);

// Code arguments and the window's lengths stay within this, so that no sum of a few of
// them overflows and no glyph is asked for at an absurd size.
inline constexpr int32_t kCodeValueLimit = 1 << 20;

// A code's arguments, each with the default the caller gives for a missing or malformed
// one; integers are kept within ±kCodeValueLimit.
struct TextCodeArgs {
  const SplitCode& split;
  int32_t Int(size_t i, int32_t fallback) const;
  uint32_t Colour(size_t i, uint32_t fallback) const;
  bool Has(size_t i) const;
  // Percent forms: argument % of `base` (integer division), or `fallback` without one.
  int32_t Percent(size_t i, int64_t base, int32_t fallback) const;
  std::string_view Text(size_t i) const { return i < split.args.size() ? split.args[i] : ""; }
};

// True when `text` shows a character outside square brackets, or any two-byte character.
bool HasVisibleCharacters(std::string_view text);

// Every carriage return becomes "[n]": CR LF together, a lone CR alone.
std::string CarriageReturnsToNewLines(std::string_view text);

}  // namespace nax
