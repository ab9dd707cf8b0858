/*
 * Splits a text at a separator that lies outside double quotes and bracket nesting. It steps by
 * Shift-JIS characters, so pairs are skipped whole, and it can trim each piece.
 */
#include "text/splitter.h"

#include "text/sjis.h"

namespace nax::text {

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<uint8_t>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<uint8_t>(text[end - 1]) <= 0x20) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator, PieceTrim trim) {
  std::vector<std::string> pieces;
  auto addPiece = [&](std::string_view piece) {
    pieces.emplace_back(trim == PieceTrim::kTrim ? Trim(piece) : piece);
  };
  int depth = 0;
  bool quoted = false;
  size_t pieceStart = 0;
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos)) {
    if (CharLength(text, pos) == 2) continue;
    char c = text[pos];
    // A quote toggles only at depth 0, so a quote inside brackets stays part of that bracket's
    // piece; inside quotes, brackets are ignored.
    if (c == '"' && depth == 0) {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (c == separator && depth == 0) {
      addPiece(text.substr(pieceStart, pos - pieceStart));
      pieceStart = pos + 1;
    }
  }
  // The last piece is always added, so an empty text gives one empty piece.
  addPiece(text.substr(pieceStart));
  return pieces;
}

}  // namespace nax::text
