/*
 * Script objects that own no sound but stand for one stream or effect channel, the number fixed
 * from the name at construction. The base class builds the state description and handles swaps,
 * while each subclass supplies its bank's facts and its bank's swap.
 */
#include "script/scene_objects/sound_objects.h"

#include <string>

#include "script/objects/object_types.h"
#include "script/scene_objects/scene_arguments.h"
#include "sound/sound_channels.h"

namespace nax {

SoundChannelObject::SoundChannelObject(std::string_view name, uint8_t typeId, TSound& sound)
    : TNaxObjectDataCustom(name, typeId, 0), sound_(sound), channel_(ChannelOfName(name)) {}

std::string SoundChannelObject::DescribeState() const {
  const ChannelFacts facts = Facts();
  // For example, "file(a.ogg)state(1)vol(100)type(2)".
  return "file(" + facts.file + ")state(" + std::to_string(facts.state) + ")vol(" +
         std::to_string(facts.volume) + ")type(" + std::to_string(facts.group) + ")";
}

// Two elements of one channel (two variables declared over the same bank) have nothing to
// exchange.
bool SoundChannelObject::SwapContents(TNaxObjectDataCustom& other) {
  // The other object's channel comes from its name alone.
  const int otherChannel = ChannelOfName(other.Name());
  // When the two channels differ, the subclass swaps them in its own bank; equal channels are
  // skipped, and the swap is reported as done either way.
  if (otherChannel != channel_) SwapChannels(otherChannel);
  return true;
}

TNaxObjectDataSound::TNaxObjectDataSound(std::string_view name, TSound& sound)
    : SoundChannelObject(name, object_type::kSound, sound) {}

ChannelFacts TNaxObjectDataSound::Facts() const {
  const StreamRecord record = sound_.StreamSettings(Channel());
  // The group fills the field that DescribeState prints as "type".
  return {record.name, sound_.StreamState(Channel()), sound_.StreamVolume(Channel()), record.group};
}

void TNaxObjectDataSound::SwapChannels(int otherChannel) {
  sound_.SwapStreams(Channel(), otherChannel);
}

TNaxObjectDataDirectSound::TNaxObjectDataDirectSound(std::string_view name, TSound& sound)
    : SoundChannelObject(name, object_type::kDirectSound, sound) {}

ChannelFacts TNaxObjectDataDirectSound::Facts() const {
  const EffectRecord record = sound_.EffectSettings(Channel());
  return {record.name, sound_.EffectState(Channel()), sound_.EffectVolume(Channel()), record.group};
}

void TNaxObjectDataDirectSound::SwapChannels(int otherChannel) {
  sound_.SwapEffects(Channel(), otherChannel);
}

}  // namespace nax
