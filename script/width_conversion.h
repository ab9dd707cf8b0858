// Half-width and full-width forms of CP932 texts (the zenc and hanc commands): letters,
// digits, symbols and katakana between their single-byte and double-byte forms, with the
// voiced and semi-voiced katakana that take two half-width bytes.
#pragma once

#include <string>
#include <string_view>

namespace nax {

// Every single byte becomes a double-byte character: a half-width katakana and a following
// voicing mark become one voiced katakana, a byte the table lacks becomes the full-width
// space. Double-byte characters stay.
std::string ToFullWidth(std::string_view text);
// Every double-byte character with a half-width form takes it (a voiced katakana two bytes);
// any other becomes a space. Single bytes stay.
std::string ToHalfWidth(std::string_view text);

}  // namespace nax
