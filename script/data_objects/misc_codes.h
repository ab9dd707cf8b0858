// The pure rules behind "misc": the 16-bit check of a text, the reversible text code, the
// shape of a new identifier and the unit of the system report's sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nax {

// Four upper-case hexadecimal digits: the CCITT polynomial fed least significant bit first
// into a register that starts at 0, without augmentation or final inversion, read back
// with its bit 0 as the highest digit's top bit.
std::string TextCheck16(std::string_view bytes);

// Each byte mixed with its position and the length, then two hexadecimal digits a byte,
// low nibble first.
std::string EncodeText(std::string_view bytes);
// The reverse; empty when the text is no whole number of hexadecimal byte pairs.
std::string DecodeText(std::string_view digits);

// 32 upper-case hexadecimal digits: the bytes as four little-endian words, each mixed by
// MurmurHash3's finaliser.
std::string IdentifierText(const std::array<uint8_t, 16>& bytes);

// The system report's answer for a key: sizes of memory and drives come in bytes and are
// given in megabytes.
std::string SystemInfoAnswer(std::string_view key, std::string answer);

}  // namespace nax
