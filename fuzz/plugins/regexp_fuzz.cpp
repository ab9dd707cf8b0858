// Compiles and runs an arbitrary expression over an arbitrary CP932 text. Input: one byte
// choosing the operation and the split limit, the expression, a zero byte, the text.
// Every piece must be the original bytes at its offset, starting on a character boundary.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugins/regexp/regexp.h"
#include "text/sjis.h"

namespace {

bool StartsOnCharacter(std::string_view text, size_t offset) {
  size_t pos = 0;
  while (pos < offset) pos = nax::text::NextChar(text, pos);
  return pos == offset;
}

void CheckPieces(const nax::TBRegExp& regexp, std::string_view text) {
  for (int i = 0; i < regexp.Count(); ++i) {
    size_t offset = regexp.PieceOffset(i);
    const std::string& piece = regexp.Piece(i);
    if (offset == std::string::npos) {
      if (!piece.empty()) std::abort();
      continue;
    }
    if (offset > text.size() || text.substr(offset, piece.size()) != piece) std::abort();
    if (!StartsOnCharacter(text, offset) || !StartsOnCharacter(text, offset + piece.size())) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t separator = input.find('\0');
  std::string_view expression = input.substr(0, separator);
  std::string_view text = separator == std::string_view::npos ? "" : input.substr(separator + 1);
  int selector = data[0];
  int limit = (selector >> 2) - 32;

  static nax::TBRegExp regexp;
  switch (selector & 3) {
    case 0:
      if (regexp.Match(expression, text)) CheckPieces(regexp, text);
      break;
    case 1:
      if (regexp.Split(expression, text, limit)) CheckPieces(regexp, text);
      break;
    default:
      regexp.Substitute(expression, text);
      break;
  }
  return 0;
}
