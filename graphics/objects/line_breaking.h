// Japanese line breaking for the message window: which characters may not start a line
// (they hang past the end instead) and which may not end one, and when a character counts
// as standing at the end of a line.
#pragma once

#include <cstdint>
#include <string_view>

namespace nax {

enum class BreakClass : uint8_t { kOpener, kSpace, kCloser, kOther };

// `character` is one whole Shift-JIS character.
BreakClass ClassifyForBreak(std::string_view character);

// The character of `bytes` bytes at `pen` is at the end of a line of `extent` when
// round(L / 2 + pen) >= extent with L = (bytes + 2) × (size + pitch), ties to even.
bool AtLineEnd(int bytes, int32_t size, int32_t pitch, int32_t pen, int32_t extent);

// True when `set` holds `character` as a whole character.
bool HoldsCharacter(std::string_view set, std::string_view character);

}  // namespace nax
