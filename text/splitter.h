// The engine's common splitter: cuts a text at a separator character that stands outside
// double quotes and outside (), [] and {} pairs, never inside a Shift-JIS pair. Command
// lines, argument lists, data names and comma-separated fields all split this way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax::text {

// Removes control characters and spaces (bytes up to 0x20) from both ends.
std::string_view Trim(std::string_view text);

enum class PieceTrim { kKeep, kTrim };

// Splits at every `separator` outside quotes and brackets. Empty pieces are kept, so a
// text ending with the separator yields a final empty piece and "" yields one empty piece.
// A double quote toggles the quoted state outside brackets; brackets count a depth while
// unquoted (a closing bracket never takes the depth below 0).
std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator,
                                            PieceTrim trim = PieceTrim::kKeep);

}  // namespace nax::text
