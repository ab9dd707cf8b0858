// Starting another program (an external editor, the program that opens a file) without a
// shell: the arguments go to the program as they are, so no text in them is ever run as a
// command. The program runs on its own; the engine does not wait for it.
#pragma once

#include <string>
#include <vector>

namespace nax::platform {

// `arguments[0]` is the program (looked up in PATH when it has no "/"); all UTF-8.
// False when it could not be started.
bool StartProgram(const std::vector<std::string>& arguments);

}  // namespace nax::platform
