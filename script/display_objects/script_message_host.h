// What the script's message windows and buttons are told of the engine: the player's
// reading settings and actors from the settings record, skipping and the auto-read delay
// from the interpreter that runs them.
#pragma once

#include "graphics/objects/message_host.h"

namespace nax {

class CommandContext;
struct TSystemData;

class ScriptMessageHost final : public MessageHost {
 public:
  ScriptMessageHost(const TSystemData& settings, CommandContext& script)
      : settings_(settings), script_(script) {}

  int32_t MessageSpeed() const override;
  int32_t AutoPlayWaitTime() const override;
  int32_t AutoPlayClickTime() const override;
  int32_t ActorVolume(int actor) const override;
  bool ActorMute(int actor) const override;
  int SpeakerActor(std::string_view name) const override;
  bool Skipping() const override;
  void AddAutoReadDelay(int32_t ms) override;

 private:
  const TSystemData& settings_;
  CommandContext& script_;
};

}  // namespace nax
