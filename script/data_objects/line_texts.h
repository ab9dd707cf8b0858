// "name=value" lines as the "list" and "file" objects read them: the name part ends at the
// first "=", and names are compared with ASCII letters folded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax {

// The whole line when it has no "=".
std::string_view NamePart(std::string_view line);
// Empty when the line has no "=".
std::string_view ValuePart(std::string_view line);
// The first line whose name part equals `name`, or -1.
int IndexOfName(const std::vector<std::string>& lines, std::string_view name);

}  // namespace nax
