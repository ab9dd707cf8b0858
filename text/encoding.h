// Conversions between the engine's CP932 strings and UTF-8 / UTF-32 at the edges
// (file names on disk, fonts, window caption, clipboard, dialogs, terminal output).
// Bytes CP932 cannot map never fail a conversion: they become a substitute character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace nax::text {

// What an unmappable CP932 byte (0x80, 0xA0, 0xFD-0xFF, a lone or broken pair) becomes.
inline constexpr char32_t kDecodeSubstitute = U'\uFFFD';
// What a character CP932 has no code for becomes.
inline constexpr char kEncodeSubstitute = '?';

std::string Cp932ToUtf8(std::string_view cp932);
std::u32string Cp932ToUtf32(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
std::string Utf32ToCp932(std::u32string_view utf32);

// Strict check: true when every byte sequence of `cp932` maps to a character.
bool IsValidCp932(std::string_view cp932);

// A UTF-8 string literal as a template argument, so that each literal is converted once.
template <size_t N>
struct Utf8Literal {
  char bytes[N];
  constexpr Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

// "確認"_sj: the CP932 bytes of a Japanese text written in UTF-8 source, converted on
// first use and kept for the program's life.
template <Utf8Literal Text>
const std::string& operator""_sj() {
  static const std::string converted = Utf8ToCp932(Text.view());
  return converted;
}

}  // namespace nax::text
