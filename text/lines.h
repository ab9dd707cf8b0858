// Text files as lines: scripts, name-value files and text files all end a line with CR LF,
// LF or CR.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax::text {

// The lines without their terminators; a terminator at the very end adds no empty line.
// CR and LF never occur inside a Shift-JIS pair, so the bytes are scanned directly.
std::vector<std::string> SplitLines(std::string_view bytes);

}  // namespace nax::text
