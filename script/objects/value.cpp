#include "script/objects/value.h"

#include <charconv>
#include <iterator>
#include <limits>

namespace nax {
namespace {

struct SignedMagnitude {
  bool negative = false;
  bool hexadecimal = false;
  uint64_t magnitude = 0;
};

int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An optional sign, an optional "$", then at least one digit and nothing else; the
// magnitude must fit 64 bits.
std::optional<SignedMagnitude> ReadSignedMagnitude(std::string_view text) {
  SignedMagnitude number;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  if (pos < text.size() && text[pos] == '$') {
    number.hexadecimal = true;
    ++pos;
  }
  if (pos == text.size()) return std::nullopt;
  const uint64_t base = number.hexadecimal ? 16 : 10;
  for (; pos < text.size(); ++pos) {
    int digit = DigitValue(text[pos], number.hexadecimal);
    if (digit < 0) return std::nullopt;
    if (number.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / base) {
      return std::nullopt;
    }
    number.magnitude = number.magnitude * base + digit;
  }
  return number;
}

// Decimal numbers must fit the signed range; hexadecimal ones may use every bit of it.
std::optional<uint64_t> FitSigned(const SignedMagnitude& number, int bits) {
  const uint64_t unsignedLimit =
      bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
  const uint64_t positiveLimit = (uint64_t{1} << (bits - 1)) - 1;
  uint64_t limit = number.hexadecimal ? unsignedLimit : positiveLimit + (number.negative ? 1 : 0);
  if (number.magnitude > limit) return std::nullopt;
  return number.negative ? uint64_t{0} - number.magnitude : number.magnitude;
}

}  // namespace

ScriptValue ScriptValue::Integer(int32_t value) {
  ScriptValue made;
  made.SetInteger(value);
  return made;
}

// Integers are the values scripts make most: the digits go straight into the text's own
// buffer (short enough never to allocate), with no temporary text to copy or move.
void ScriptValue::SetInteger(int32_t value) {
  constexpr size_t kMaxDigits = 11;  // "-2147483648"
  char digits[kMaxDigits];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  kind = ValueKind::kInteger;
  integer = value;
  text.assign(digits, size_t(end - digits));
}

ScriptValue ScriptValue::String(std::string text) {
  int32_t reading = IntegerReading(text);
  return {ValueKind::kString, reading, std::move(text)};
}

ScriptValue ScriptValue::Object(std::string name) {
  int32_t reading = IntegerReading(name);
  return {ValueKind::kObject, reading, std::move(name)};
}

int32_t IntegerReading(std::string_view text) {
  auto number = ReadSignedMagnitude(text);
  if (!number) return 0;
  auto bits = FitSigned(*number, 32);
  return bits ? static_cast<int32_t>(static_cast<uint32_t>(*bits)) : 0;
}

std::optional<int32_t> ReadNumberLiteral(std::string_view token) {
  auto number = ReadSignedMagnitude(token);
  if (!number) return std::nullopt;
  auto bits = FitSigned(*number, 64);
  if (!bits || *bits == (uint64_t{1} << 32)) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(*bits));
}

}  // namespace nax
