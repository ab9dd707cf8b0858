// Shift-JIS (code page 932) byte rules shared by the whole engine: which bytes start a
// two-byte character, stepping and cutting without splitting a pair, and the engine's
// ASCII-only case folding and name hash, which never touch a trail byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nax::text {

// The engine's lead-byte range: 0x81-0x9F and 0xE0-0xFF.
constexpr bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }
inline bool IsLeadByte(char byte) { return IsLeadByte(static_cast<uint8_t>(byte)); }

// The narrower range the string commands count characters with: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsCountedLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
inline bool IsCountedLeadByte(char byte) { return IsCountedLeadByte(static_cast<uint8_t>(byte)); }

// The range the text renderer forms character codes with: 0x80-0x9F and 0xE0-0xFF.
constexpr bool IsGlyphLeadByte(uint8_t byte) {
  return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0;
}

using LeadBytePredicate = bool (*)(uint8_t);

// Bytes taken by the character at `pos`: 2 for a lead byte with a byte after it, else 1
// (a lead byte in the last position stands alone). 0 at or past the end.
size_t CharLength(std::string_view text, size_t pos, LeadBytePredicate isLead = IsLeadByte);

// Position of the character after the one at `pos`, never past the end.
inline size_t NextChar(std::string_view text, size_t pos, LeadBytePredicate isLead = IsLeadByte) {
  return pos + CharLength(text, pos, isLead);
}

// Number of characters, a pair counting as one.
size_t CountChars(std::string_view text, LeadBytePredicate isLead = IsLeadByte);

// Byte offset of character number `index` (0-based); the text's size when it has fewer.
size_t CharOffset(std::string_view text, size_t index, LeadBytePredicate isLead = IsLeadByte);

// The longest prefix of at most `maxBytes` bytes that does not end inside a pair.
std::string_view CutToBytes(std::string_view text, size_t maxBytes);

// ASCII letters of single-byte characters only; trail bytes are never changed
// (a byte-wise fold would turn 0x83 0x41 into 0x83 0x61).
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// Comparison of the lowered texts in byte order: <0, 0 or >0.
int CompareIgnoringCase(std::string_view a, std::string_view b);
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

// Position of the first occurrence of `needle` that starts on a character boundary,
// or npos. With ignoreCase both texts are compared lowered.
size_t Find(std::string_view haystack, std::string_view needle, size_t from = 0,
            bool ignoreCase = false);

// The engine's name hash: sum of byte x ((index + 1) mod 256) over the lowered name.
uint32_t NameHash(std::string_view name);

}  // namespace nax::text
