// A command piece made ready for dispatch: its argument list (item 0 is the command name)
// and its packed command code, the number the handler tables switch on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

// The code of a name that does not fit into four characters.
inline constexpr int32_t kLongCommandCode = -1;

// The name lowered (single-byte letters only), with every backslash and every byte below
// "!" left out, packed first character into the lowest byte: "go" is 0x6F67. A name of more
// than four characters gives kLongCommandCode. Usable in case labels.
constexpr int32_t PackCommandCode(std::string_view name) {
  uint32_t code = 0;
  int count = 0;
  for (size_t pos = 0; pos < name.size(); ++pos) {
    uint8_t byte = static_cast<uint8_t>(name[pos]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0;
    if (lead && pos + 1 < name.size()) {
      // A pair is kept whole and unchanged: its second byte may look like a backslash.
      for (int half = 0; half < 2; ++half, ++count) {
        if (count >= 4) return kLongCommandCode;
        code |= uint32_t{static_cast<uint8_t>(name[pos + half])} << (8 * count);
      }
      ++pos;
      continue;
    }
    if (byte == '\\' || byte < '!') continue;
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<uint8_t>(byte - 'A' + 'a');
    if (count >= 4) return kLongCommandCode;
    code |= uint32_t{byte} << (8 * count++);
  }
  return static_cast<int32_t>(code);
}

struct CommandPiece {
  // Commands always see at least this many items; missing ones are empty.
  static constexpr size_t kMinimumItems = 9;

  // Splits a trimmed piece at commas outside braces, brackets, parentheses and quotes;
  // every item is trimmed and empty items are kept.
  static CommandPiece Parse(std::string_view piece);

  // Item `index`, or an empty text beyond the list.
  const std::string& Arg(size_t index) const;

  std::string piece;              // the piece as executed
  std::vector<std::string> args;  // padded to kMinimumItems
  size_t written = 0;             // items the piece itself had
  int32_t code = kLongCommandCode;
};

}  // namespace nax
