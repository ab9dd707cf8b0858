// ApplyFonts: the eight engine fonts take the faces the player's settings and the game's
// font lists choose (see font_slot_plan.h): the game's bitmap faces from "system\font",
// or installed families drawn with the effects the settings' style bits ask for.
#pragma once

#include <cstdint>
#include <string>

#include "data/data_lookup.h"
#include "engine/system_data.h"
#include "graphics/core/fonts.h"

namespace nax {

// A system font built from one slot's settings: layer 15 is the body in the text colour;
// style bit 1 makes it bold, 2 adds a shadow, 4 and 8 add outlines, all in the style
// colour with the text colour's alpha.
TSystemFont SystemFontFromSettings(const std::string& face, int supersampling, int32_t style,
                                   int32_t styleColor);

void ApplyFonts(const TSystemData& record, FontTable& fonts, const DataLookup& data);

}  // namespace nax
