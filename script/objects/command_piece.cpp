/*
 * Splits a command piece into trimmed arguments, records how many it really had, pads the list,
 * and packs item 0 into the dispatch code.
 */
#include "script/objects/command_piece.h"

#include "text/splitter.h"

namespace nax {

CommandPiece CommandPiece::Parse(std::string_view piece) {
  CommandPiece line;
  line.piece = std::string(piece);
  line.args = text::SplitOutsideQuotes(piece, ',', text::PieceTrim::kTrim);
  line.written = line.args.size();
  // Padding after counting keeps written honest and makes args[0] exist even when the split is
  // empty.
  if (line.args.size() < kMinimumItems) line.args.resize(kMinimumItems);
  line.code = PackCommandCode(line.args[0]);
  return line;
}

const std::string& CommandPiece::Arg(size_t index) const {
  static const std::string kEmpty;
  return index < args.size() ? args[index] : kEmpty;
}

}  // namespace nax
