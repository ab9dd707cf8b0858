// Messages for the developer running the engine (standard error): what a headless run
// reports instead of showing it, and notices about features a game asks for that are not
// there. Players never see them.
#pragma once

#include <string_view>

namespace nax::platform {

// One line, prefixed "nax: ", converted from CP932 to UTF-8.
void ReportToDeveloper(std::string_view cp932);

}  // namespace nax::platform
