// The commands of the engine object "sys": requests the controller acts on (exit, the
// built-in screens, quick save and load, scene return) and the engine state scripts set
// (read mode, lock and input masks, save names, layout files, version text, piece budget).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "script/objects/object_commands.h"

namespace nax {

// A save name as kept: bracketed codes dropped with their content (nesting counted, an
// unclosed "[" drops the rest), at most 63 bytes, no character cut in half.
std::string SaveNameText(std::string_view text);

std::unique_ptr<ObjectCommands> MakeSystemCommands();

}  // namespace nax
