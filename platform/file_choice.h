// The rules both file choosers apply to the name the player gives, so a scripted answer
// and a click in the window end the same way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/dialogs.h"

namespace nax::platform {

// The chosen file, or why the chooser stays open.
using FileChoice = std::variant<std::filesystem::path, Refusal>;

// `name` (CP932) is taken in `folder` unless absolute; a file name without an extension
// gets the request's default extension; opening refuses a name that is no regular file,
// and both refuse an empty name or an existing folder.
FileChoice ChooseFile(const FileDialogRequest& request, const std::filesystem::path& folder,
                      std::string_view name);

}  // namespace nax::platform
