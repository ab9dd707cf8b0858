// Ruby: small reading aids drawn over a base text at once; the base is then typed as usual.
#include <algorithm>

#include "graphics/core/fonts.h"
#include "graphics/objects/message_lib.h"
#include "text/sjis.h"

namespace nax {

// Returns true without drawing when the area is empty or the limit has no room for one more base
// character; returns false when the base's first character needs a new line or page first, so
// typing meets the code again after it.
bool TMessageLib::CodeRuby(std::string_view base, std::string_view ruby) {
  if (AreaEmpty() || (limit_ > 0 && limit_ < extent_ + sizeW_)) return true;
  const std::string_view first = base.substr(0, text::CharLength(base, 0));
  if (!first.empty() && (BreakBefore(first) || PageFull())) return false;
  int64_t along = 0;
  int32_t across = 0, spacing = rubyPitchX_;
  if (vertical_) {
    // For two-byte characters, half the byte count is the character count: a two-character base at
    // size 32, pitch 0 gives b = 4 * 32 / 2 = 64.
    const int64_t b = int64_t(base.size()) * (int64_t(sizeW_) + pitchX_) / 2;
    const int64_t r = (int64_t(ruby.size()) - 1) * (int64_t(rubySizeW_) + rubyPitchX_) / 2;
    along = std::max<int64_t>(0, int64_t(penY_) + rubyOffsetX_ + (b - r) / 2);
    across = Saturated(int64_t(penX_) + rubyOffsetY_);
  } else {
    const int32_t b = TextWidth(base, sizeW_, pitchX_);
    const int32_t r = TextWidth(ruby, rubySizeW_, rubyPitchX_);
    across = Saturated(int64_t(penY_) + rubyOffsetY_);
    // A ruby wider than its base is centred over it. Otherwise spacing spreads it evenly: a base
    // 64 wide under two 12-wide ruby characters gives (64 - 24) / 3 = 13.
    if (b < r) {
      along = int64_t(penX_) + rubyOffsetX_ + (b - r) / 2;
    } else {
      const int32_t k = int32_t(text::CountChars(ruby));
      spacing = int32_t((int64_t(b) - int64_t(k) * rubySizeW_) / (k + 1));
      along = int64_t(penX_) + rubyOffsetX_ + spacing;
    }
  }
  for (size_t pos = 0; pos < ruby.size(); pos = text::NextChar(ruby, pos)) {
    const int x = vertical_ ? across : Saturated(along), y = vertical_ ? Saturated(along) : across;
    const TextExtent drawn =
        DrawText(services_.fonts, textImage_, x, y, vertical_, rubyFont_, rubyColour_, rubySizeW_,
                 rubySizeH_, ruby.substr(pos, text::CharLength(ruby, pos)));
    GrowDirty(x, y, x + drawn.x, y + drawn.y);
    along += (vertical_ ? drawn.y : drawn.x) + spacing;
  }
  // The base is typed as usual after its ruby has been drawn at once.
  Enqueue(base);
  return true;
}

}  // namespace nax
