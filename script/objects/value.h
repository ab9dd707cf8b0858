// The record every expression evaluation produces: a kind and both readings of the value,
// an integer and a text. Also the two number readings the script language uses: the
// integer reading of any text, and the stricter test that makes a token a number literal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nax {

enum class ValueKind : uint8_t {
  kInteger = 0,
  kString = 1,
  kObject = 2,
  kError = 4,
};

// The longest text a value may hold. Joining texts past it gives the failed value, and
// storing a longer text is a script error: the game goes on.
inline constexpr size_t kMaxTextBytes = size_t{16} << 20;

struct ScriptValue {
  ValueKind kind = ValueKind::kError;
  int32_t integer = 0;
  std::string text;

  // An integer whose text is its decimal form.
  static ScriptValue Integer(int32_t value);
  // A string whose integer is the text's integer reading.
  static ScriptValue String(std::string text);
  // An object reference: the text is the object's name.
  static ScriptValue Object(std::string name);
  // The failed value: int 0, empty text.
  static ScriptValue Error() { return {}; }

  // Makes this the integer `value` in place, its text written into the buffer it has.
  void SetInteger(int32_t value);

  bool IsError() const { return kind == ValueKind::kError; }
};

// The text read as a signed decimal or "$"-hexadecimal 32-bit number; 0 when the whole text
// is not one (hexadecimal takes up to 32 bits and wraps into the signed range).
int32_t IntegerReading(std::string_view text);

// The number-literal test: the whole token read as a signed 64-bit decimal or
// "$"-hexadecimal number. A token that does not read, and one whose value is exactly 2^32
// (the value that stands for a failed read), is no number. The result keeps the low 32 bits.
std::optional<int32_t> ReadNumberLiteral(std::string_view token);

}  // namespace nax
