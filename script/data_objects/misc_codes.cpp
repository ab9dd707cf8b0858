/*
 * Stateless helpers behind the misc commands: a 16-bit check of a text, a byte code whose mask
 * depends only on the text's length and each byte's position (so DecodeText undoes EncodeText),
 * hex identifiers from 16 bytes, and a size report turned into megabytes. Each result comes back
 * as text.
 */
#include "script/data_objects/misc_codes.h"

#include <charconv>
#include <cstdio>

#include "text/sjis.h"

namespace nax {
namespace {

// The engine's fixed constant of the text code.
constexpr uint8_t kCodeConstant = 0x4E;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Mask for a 1-based position in a text of the given length, all in 8 bits. Example: length 3,
// position 1 gives s = 0x51; 1 ^ 0x51 = 0x50; plus 1 gives 0x51. Encoding and decoding must pass
// the same length, or the masks differ.
uint8_t CodeMask(size_t length, size_t position) {
  const uint8_t s = uint8_t(length + kCodeConstant);
  return uint8_t(position + (position ^ s));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint32_t Finalise(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

std::string TextCheck16(std::string_view bytes) {
  uint16_t reg = 0;
  for (unsigned char byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      // The top bit is read before the shift pushes it out. After the next input bit enters at bit
      // 0, that saved bit decides whether the polynomial is XORed in.
      const bool feedback = (reg & 0x8000u) != 0;
      reg = uint16_t((reg << 1) | ((byte >> bit) & 1u));
      if (feedback) reg ^= 0x1021u;
    }
  }
  uint16_t reversed = 0;
  for (int bit = 0; bit < 16; ++bit) reversed |= uint16_t(((reg >> bit) & 1u) << (15 - bit));
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", unsigned(reversed));
  return digits;
}

std::string EncodeText(std::string_view bytes) {
  std::string digits;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t coded = uint8_t(bytes[i]) ^ CodeMask(bytes.size(), i + 1);
    digits += kHexDigits[coded & 0x0F];
    digits += kHexDigits[coded >> 4];
  }
  return digits;
}

std::string DecodeText(std::string_view digits) {
  if (digits.size() % 2 != 0) return {};
  const size_t length = digits.size() / 2;
  std::string bytes;
  for (size_t i = 0; i < length; ++i) {
    const int low = HexValue(digits[2 * i]);
    const int high = HexValue(digits[2 * i + 1]);
    if (low < 0 || high < 0) return {};
    // The low nibble comes first, matching EncodeText. The mask uses the decoded length, which
    // equals the byte count of the text that was encoded.
    bytes += char(uint8_t(low | (high << 4)) ^ CodeMask(length, i + 1));
  }
  return bytes;
}

std::string IdentifierText(const std::array<uint8_t, 16>& bytes) {
  std::string text;
  for (size_t word = 0; word < 4; ++word) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(bytes[word * 4 + i]) << (8 * i);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", unsigned(Finalise(value)));
    text += digits;
  }
  return text;
}

std::string SystemInfoAnswer(std::string_view key, std::string answer) {
  const std::string lowered = text::ToLower(key);
  bool inBytes = false;
  for (std::string_view sized : {"mem,avail", "mem,total", "drive,avail", "drive,total"}) {
    inBytes = inBytes || lowered.find(sized) != std::string::npos;
  }
  int64_t bytes = 0;
  auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), bytes);
  // Only a size key whose answer is wholly an integer is converted; other keys and empty or partly
  // numeric answers come back unchanged. Example: "3145728" for "Mem,Total" gives "3", by integer
  // division.
  if (!inBytes || error != std::errc() || end != answer.data() + answer.size()) return answer;
  return std::to_string(bytes / 1024 / 1024);
}

}  // namespace nax
