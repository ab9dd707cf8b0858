// The speaker names that belong to each of the 32 actors ("system\voice\voicedata.dat"),
// which decide whose voice volume and mute setting a voice follows.
#pragma once

#include <string_view>

#include "engine/system_data.h"

namespace nax {

inline constexpr std::string_view kVoiceListFile = "system\\voice\\voicedata.dat";

// Replaces each actor's list by the comma-separated names of its "act[i]" value, spaces
// removed; empty names are dropped, so a missing key leaves the actor without names.
void ReadVoiceList(TSystemData& record, std::string_view fileText);

}  // namespace nax
