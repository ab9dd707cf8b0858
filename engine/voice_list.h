// The speaker names that belong to each of the 32 actors ("system\voice\voicedata.dat"),
// which decide whose voice volume and mute setting a voice follows.
#pragma once

#include <optional>
#include <string_view>

#include "engine/system_data.h"

namespace nax {

inline constexpr std::string_view kVoiceListFile = "system\\voice\\voicedata.dat";

// Replaces each actor's list by the comma-separated names of its "act[i]" value, spaces
// removed; empty names are dropped, so a missing key leaves the actor without names.
void ReadVoiceList(TSystemData& record, std::string_view fileText);

// The first actor whose list holds `name` (ignoring case) or, when `wildcard` is set, "*";
// none when no list does. Speakers count "*"; the settings commands that name an actor
// do not.
std::optional<int> FindActor(const TSystemData& record, std::string_view name, bool wildcard);

// The actor whose volume and mute setting a speaker's voice follows: the last actor when no
// list names the speaker.
int SpeakerActor(const TSystemData& record, std::string_view name);

}  // namespace nax
