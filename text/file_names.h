// The parts of a game file name in Shift-JIS: folder, file name and extension. Separators
// are the single bytes "\", "/" and ":"; a 0x5C that ends a pair (ソ 83 5C, 表 95 5C) is
// part of its character, never a separator.
#pragma once

#include <cstddef>
#include <string_view>

namespace nax::text {

// True when the last character is the single byte `byte`, not the trail of a pair.
bool EndsWithSingleByte(std::string_view text, char byte);

// The folder part with its final separator; empty when the name has none.
std::string_view FolderPart(std::string_view name);
// What follows the folder part.
std::string_view FileNamePart(std::string_view name);
// From the last "." of the file name part, the dot included; empty when it has none.
std::string_view ExtensionOf(std::string_view name);

}  // namespace nax::text
