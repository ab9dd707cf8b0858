// Reading the game definition "System\etc\Game.dat" into the live settings record: screen
// size, title, caption template, scrambling key, which settings pages exist, plug-ins.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/system_data.h"

namespace nax {

inline constexpr std::string_view kGameDefinitionFile = "System\\etc\\Game.dat";

inline constexpr int32_t kLargestScreenSide = 4096;

// Sets every game definition field of `record` from the file's text; a missing key or an
// unreadable value gives the field's default (an empty title for a missing "GameTitle").
// A screen side of 0 or less takes its default (800 × 600), one above kLargestScreenSide
// becomes that.
void ReadGameDefinition(TSystemData& record, std::string_view fileText);

}  // namespace nax
