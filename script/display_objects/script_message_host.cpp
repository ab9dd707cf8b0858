/*
 * Answers the message windows from two sources held by reference: the settings record and the
 * interpreter context. Both must outlive the host.
 */
#include "script/display_objects/script_message_host.h"

#include "engine/system_data.h"
#include "engine/voice_list.h"
#include "graphics/core/rounding.h"
#include "script/command_context.h"

namespace nax {

namespace {
// Actor indices outside 0..kActorCount-1 get defaults: volume 255 and not muted.
bool KnownActor(int actor) { return actor >= 0 && actor < kActorCount; }
}  // namespace

int32_t ScriptMessageHost::MessageSpeed() const { return settings_.settings.messageSpeed; }

int32_t ScriptMessageHost::AutoPlayWaitTime() const { return settings_.settings.autoPlayWaitTime; }

int32_t ScriptMessageHost::AutoPlayClickTime() const {
  return settings_.settings.autoPlayClickTime;
}

int32_t ScriptMessageHost::ActorVolume(int actor) const {
  return KnownActor(actor) ? settings_.settings.actorVolume[size_t(actor)] : 255;
}

bool ScriptMessageHost::ActorMute(int actor) const {
  // Only a stored value of exactly 1 mutes the actor.
  return KnownActor(actor) && settings_.settings.actorMute[size_t(actor)] == 1;
}

int ScriptMessageHost::SpeakerActor(std::string_view name) const {
  return nax::SpeakerActor(settings_, name);
}

// Skipping is reported whenever the interpreter runs frames without limit.
bool ScriptMessageHost::Skipping() const { return script_.FramesUnlimited(); }

void ScriptMessageHost::AddAutoReadDelay(int32_t ms) {
  // A saturated add makes a large delay clamp at the limit instead of wrapping negative.
  script_.SetAutoReadDelay(SaturatedAdd(script_.AutoReadDelay(), ms));
}

}  // namespace nax
