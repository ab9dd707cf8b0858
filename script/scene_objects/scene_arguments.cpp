#include "script/scene_objects/scene_arguments.h"

#include "data/path_list.h"
#include "graphics/core/rounding.h"
#include "script/command_context.h"
#include "script/objects/value.h"
#include "sound/sound_channels.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

std::string ResolveThroughPaths(CommandContext& context, std::string_view name) {
  std::string found = context.PathList().Resolve(name, true);
  return found.empty() ? std::string(name) : found;
}

int32_t ToMilliseconds(double seconds) { return RoundToInt32(seconds * 1000.0); }

int ChannelOfName(std::string_view name) {
  const size_t comma = name.find(',');
  return comma == std::string_view::npos ? 0 : IntegerReading(name.substr(comma + 1));
}

bool EffectChannelInRange(CommandContext& context, int32_t channel) {
  if (channel >= 0 && channel < TSound::kEffectChannels) return true;
  context.ScriptError("\\dc:範囲外のチャンネルを指定しました"_sj);
  return false;
}

bool StreamChannelInRange(CommandContext& context, int32_t channel) {
  if (channel >= 0 && channel < TSound::kStreamChannels) return true;
  context.ScriptError("\\sc:範囲外のチャンネルを指定しました"_sj);
  return false;
}

}  // namespace nax
