// Reading the game definition "System\etc\Game.dat" into the live settings record: screen
// size, title, caption template, scrambling key, which settings pages exist, plug-ins.
#pragma once

#include <string_view>

#include "engine/system_data.h"

namespace nax {

inline constexpr std::string_view kGameDefinitionFile = "System\\etc\\Game.dat";

// Sets every game definition field of `record` from the file's text; a missing key or an
// unreadable value gives the field's default (an empty title for a missing "GameTitle").
void ReadGameDefinition(TSystemData& record, std::string_view fileText);

}  // namespace nax
