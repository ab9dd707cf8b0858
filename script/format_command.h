// The formatting of the fmt command: a format text applied to one argument, an integer or a
// text. "%%" is a percent sign; a specifier is "%" [index ":"] ["-"] [width] ["." precision]
// type, where index, width and precision are decimal numbers or "*" (the next argument as
// the number), and the type is d, u or x for an integer or s for a text (any case).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nax {

struct FormatArgument {
  bool isInteger = false;
  int32_t integer = 0;
  std::string_view text;
};

// Widths above this make the formatting fail rather than build a huge text.
inline constexpr int64_t kMaxFormatWidth = 0xFFFF;

// The formatted text, or nothing when a specifier is malformed, does not fit the argument,
// asks for an argument that is not there or for a width above kMaxFormatWidth.
std::optional<std::string> FormatOneArgument(std::string_view format,
                                             const FormatArgument& argument);

}  // namespace nax
