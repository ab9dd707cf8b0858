/*
 * Expands a format text against one argument. Plain characters are copied and "%%" gives a percent
 * sign. Every other "%" starts a specifier that SpecifierReader parses, taking any "*" numbers
 * from the same Arguments cursor the value then comes from. Convert turns the value into text, it
 * is padded with spaces to the width, and any failure empties the whole result. The cursor hands
 * out the argument once, so a second specifier needs an index of 0, as in "%d=%0:x".
 */
#include "script/format_command.h"

#include <algorithm>

#include "text/sjis.h"

namespace nax {
namespace {

// Zero padding of d, u and x goes up to this many digits; a larger precision is ignored.
constexpr int64_t kMaxZeroPadding = 16;
// Decimal numbers saturate here so a long digit run cannot overflow; the capped value is still far
// above kMaxFormatWidth, so such a width fails.
constexpr int64_t kNumberCap = int64_t{1} << 40;

// The arguments of one formatting: a single one, taken in turn or by index.
class Arguments {
 public:
  explicit Arguments(const FormatArgument& argument) : argument_(argument) {}
  // Returns the argument only when the cursor stands at 0, and advances the cursor on every call,
  // so a second call gives nullptr.
  const FormatArgument* Next() { return next_++ == 0 ? &argument_ : nullptr; }
  void MoveTo(int64_t index) { next_ = index; }

 private:
  const FormatArgument& argument_;
  int64_t next_ = 0;
};

struct Specifier {
  bool leftAligned = false;
  int64_t width = 0;
  std::optional<int64_t> precision;
  char type = 0;
};

class SpecifierReader {
 public:
  SpecifierReader(std::string_view format, size_t pos, Arguments& arguments)
      : format_(format), pos_(pos), arguments_(arguments) {}

  size_t Position() const { return pos_; }

  // From just after the "%" to just after the type letter.
  std::optional<Specifier> Read() {
    Specifier specifier;
    std::optional<int64_t> number;
    // A leading number is an index only when ":" follows; otherwise it is already the width, so
    // "%5d" skips the "-" check and the second read.
    if (!ReadNumber(number)) return std::nullopt;
    if (number && Peek() == ':') {
      arguments_.MoveTo(*number);
      ++pos_;
      number.reset();
    }
    if (!number) {
      if (Peek() == '-') {
        specifier.leftAligned = true;
        ++pos_;
      }
      if (!ReadNumber(number)) return std::nullopt;
    }
    specifier.width = std::max<int64_t>(number.value_or(0), 0);
    if (Peek() == '.') {
      ++pos_;
      if (!ReadNumber(specifier.precision)) return std::nullopt;
      if (!specifier.precision) specifier.precision = 0;
    }
    if (pos_ >= format_.size()) return std::nullopt;
    const char type = format_[pos_++];
    // Uppercase types fold to lowercase, so "%X" formats like "%x"; hex digits are uppercase
    // either way.
    specifier.type = static_cast<char>(type >= 'A' && type <= 'Z' ? type - 'A' + 'a' : type);
    return specifier;
  }

 private:
  char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

  // A decimal number, or "*" for the next argument, which must be an integer; false when
  // "*" finds none. `number` stays empty when neither is there.
  bool ReadNumber(std::optional<int64_t>& number) {
    if (Peek() == '*') {
      ++pos_;
      const FormatArgument* argument = arguments_.Next();
      if (!argument || !argument->isInteger) return false;
      number = argument->integer;
      return true;
    }
    // With no digit and no "*" this succeeds and leaves number empty, so an absent width is not an
    // error.
    if (Peek() < '0' || Peek() > '9') return true;
    int64_t value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      value = std::min(value * 10 + (format_[pos_++] - '0'), kNumberCap);
    }
    number = value;
    return true;
  }

  std::string_view format_;
  size_t pos_;
  Arguments& arguments_;
};

// Prepends each remainder, so the most significant digit ends up first; the do-while gives "0" for
// zero. E.g. 255 in hex: F, then F, giving "FF".
std::string Digits(uint32_t value, bool hexadecimal) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const uint32_t base = hexadecimal ? 16 : 10;
  std::string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[value % base]);
    value /= base;
  } while (value != 0);
  return digits;
}

std::optional<std::string> Convert(const Specifier& specifier, const FormatArgument& argument) {
  if (specifier.type == 's') {
    if (argument.isInteger) return std::nullopt;
    if (!specifier.precision) return std::string(argument.text);
    return std::string(text::CutToBytes(argument.text, static_cast<size_t>(*specifier.precision)));
  }
  if (specifier.type != 'd' && specifier.type != 'u' && specifier.type != 'x') return std::nullopt;
  if (!argument.isInteger) return std::nullopt;
  // Only d reads the integer as signed; u and x take its 32-bit pattern, so -1 under x gives
  // "FFFFFFFF". Negating in unsigned arithmetic keeps the lowest int32 from overflowing.
  const bool negative = specifier.type == 'd' && argument.integer < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(argument.integer)
                                      : static_cast<uint32_t>(argument.integer);
  std::string digits = Digits(magnitude, specifier.type == 'x');
  const int64_t precision = specifier.precision.value_or(0);
  // Zeros pad the digits before the sign is added: -5 with "%.3d" gives "-005". A precision over
  // 16, or one not above the digit count, changes nothing.
  if (precision <= kMaxZeroPadding && precision > static_cast<int64_t>(digits.size())) {
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  }
  return negative ? "-" + digits : digits;
}

}  // namespace

std::optional<std::string> FormatOneArgument(std::string_view format,
                                             const FormatArgument& argument) {
  Arguments arguments(argument);
  std::string result;
  for (size_t pos = 0; pos < format.size();) {
    if (format[pos] != '%') {
      result += format[pos++];
      continue;
    }
    // Checked before parsing, so "%%" never takes the argument; a lone "%" at the end reaches the
    // reader and fails for want of a type.
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      result += '%';
      pos += 2;
      continue;
    }
    SpecifierReader reader(format, pos + 1, arguments);
    const std::optional<Specifier> specifier = reader.Read();
    if (!specifier || specifier->width > kMaxFormatWidth) return std::nullopt;
    const FormatArgument* value = arguments.Next();
    if (!value) return std::nullopt;
    std::optional<std::string> converted = Convert(*specifier, *value);
    if (!converted) return std::nullopt;
    const size_t padding = static_cast<size_t>(
        std::max<int64_t>(specifier->width - static_cast<int64_t>(converted->size()), 0));
    result += specifier->leftAligned ? *converted + std::string(padding, ' ')
                                     : std::string(padding, ' ') + *converted;
    pos = reader.Position();
  }
  return result;
}

}  // namespace nax
