// The faces each of the 8 engine fonts may choose from ("system\font\fontdata.dat"): the
// game's own bitmap faces by name, and installed families by the keywords "system"
// (all), "system_fix" (fixed pitch) and "system_pro" (variable pitch).
#pragma once

#include <span>
#include <string_view>

#include "engine/system_data.h"
#include "platform/font_catalog.h"

namespace nax {

inline constexpr std::string_view kFontListFile = "system\\font\\fontdata.dat";
inline constexpr int kFontListEntryCount = 32;

// Replaces each slot's list by the faces its "font[i].list[j]" entries name (only the file
// name part of an entry counts; the keywords are matched ignoring case). `installed` is the
// system's families, in the order they are listed; vertical ("@...") families and the legacy raster
// families are left out.
void ReadFontList(TSystemData& record, std::string_view fileText,
                  std::span<const platform::FontFamily> installed);

}  // namespace nax
