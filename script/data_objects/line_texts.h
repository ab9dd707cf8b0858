// Lines as the data objects read and write them: "name=value" lines, whose name part ends
// at the first "=" and whose names are compared with ASCII letters folded, and lines made
// one text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax {

// The whole line when it has no "=".
std::string_view NamePart(std::string_view line);
// Empty when the line has no "=".
std::string_view ValuePart(std::string_view line);
// The lines joined by CR LF, as the clipboard and the memo box take them.
std::string JoinedByLineBreaks(const std::vector<std::string>& lines);
// The first line whose name part equals `name`, or -1.
int IndexOfName(const std::vector<std::string>& lines, std::string_view name);

}  // namespace nax
