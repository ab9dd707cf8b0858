/*
 * Decides Japanese line breaks: a character is classed by looking it up, one whole character at a
 * time, in fixed Shift-JIS sets. AtLineEnd does its half-width arithmetic in 64 bits and rounds
 * halves to even.
 */
#include "graphics/objects/line_breaking.h"

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

bool HoldsCharacter(std::string_view set, std::string_view character) {
  // Stepping by whole characters keeps the second byte of one double-byte character from matching
  // the start of another character.
  for (size_t pos = 0; pos < set.size(); pos = text::NextChar(set, pos)) {
    if (set.substr(pos, text::CharLength(set, pos)) == character) return true;
  }
  return false;
}

BreakClass ClassifyForBreak(std::string_view character) {
  static const std::string& openers = "([{<（「〔［｛〈《『【＜"_sj;
  static const std::string& spaces = " 　"_sj;
  static const std::string& closers =
      " 　),.>]}、。，＞」〕］｝〉》』】：；:;ゝゞヽヾ々っゃゅょぁぃぅぇぉゎッャュョァィゥェォヮヵヶ・♪♭♯￥＄Σ☆★※！？!?＄～-－－―～"_sj;
  if (HoldsCharacter(openers, character)) return BreakClass::kOpener;
  if (HoldsCharacter(spaces, character)) return BreakClass::kSpace;
  if (HoldsCharacter(closers, character)) return BreakClass::kCloser;
  return BreakClass::kOther;
}

bool AtLineEnd(int bytes, int32_t size, int32_t pitch, int32_t pen, int32_t extent) {
  // Doubling keeps the half exact. With bytes 2, size 24, pitch 0 and pen 10, this gives 4 × 24 +
  // 20 = 116, so 58 is compared with extent.
  const int64_t twice = int64_t(bytes + 2) * (int64_t(size) + pitch) + 2 * int64_t(pen);
  int64_t rounded = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);  // floor of twice / 2
  if ((twice & 1) != 0 && (rounded & 1) != 0) ++rounded;           // a half goes to even
  return rounded >= extent;
}

}  // namespace nax
