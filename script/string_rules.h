// The text rules of the string commands on CP932 texts: substrings and positions counted
// in characters (a lead byte of 0x81-0x9F or 0xE0-0xFC and the byte after it count as one)
// or in bytes, searching ignoring case without ever matching inside a pair, the data
// splitter of div and the literal form "{...}" of a pattern argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

enum class TextUnit { kCharacters, kBytes };

size_t TextLength(std::string_view text, TextUnit unit);
// Units start .. start + count - 1, counted from 1; a start below 1 counts as 1.
std::string_view Substring(std::string_view text, int32_t start, int32_t count, TextUnit unit);
// Where the first occurrence of `needle` starts, from 1, both sides lowered; 0 when there is
// none or the needle is empty. An occurrence starts on a character boundary.
int32_t PositionIgnoringCase(std::string_view needle, std::string_view text, TextUnit unit);

// Splits at the separator's first character (single- or double-byte) where it stands outside
// double quotes and (), [], {} pairs; CR LF splits wherever it stands; "//" outside quotes
// ends the text. With `dropBlanks` spaces and tabs are left out. A text that ends with the
// separator yields a final empty piece. Without `comments` "//" is kept as text.
std::vector<std::string> DivideText(std::string_view separator, std::string_view text,
                                    bool dropBlanks, bool comments = true);

// For an argument that begins with "{": the text up to the brace that closes it (brackets
// and quotes nest as on a command line), without the braces; the rest of the argument when
// none does.
std::string_view BracedPattern(std::string_view argument);

}  // namespace nax
