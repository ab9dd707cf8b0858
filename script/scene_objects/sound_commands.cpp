/*
 * Executes the script commands of the "snd" objects on stream channels and of the "dsnd" objects
 * on effect channels. Each command is a free function taking the object's channel, the command
 * context and the parsed line, and it is found by its packed code in one of two constant tables.
 * ChannelCommands pairs the shared TSound with one table and works out the channel from the
 * object's name on every Execute. The query commands hand their answer back through ReturnInteger,
 * ReturnIntegers or ReturnText.
 */
#include "script/scene_objects/sound_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/core/rounding.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/objects/script_object.h"
#include "script/scene_objects/scene_arguments.h"
#include "sound/sound_channels.h"
#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;

// The channel a command reaches.
struct Channel {
  // Held by reference, so a Channel lives only for the one command it is built for.
  TSound& sound;
  int number;
};

using ChannelCommand = void (*)(const Channel& channel, CommandContext& context,
                                const CommandPiece& line);

// 1 while playing once, 2 while looping, else 0.
int32_t PlayingAnswer(int state) {
  // For example, kSoundLooped gives 2, and a stopped, paused or empty channel gives 0.
  if (state == kSoundPlayingOnce) return 1;
  return state == kSoundLooped ? 2 : 0;
}

// Loads through the path list and lets the next step take no time, as every load does.
template <typename Load>
void LoadChannel(CommandContext& context, const CommandPiece& line, const std::string& failure,
                 Load load) {
  const std::string name = TextArgument(context, line, 1);
  // The failure is reported with the name as written, not as resolved through the paths.
  if (!load(ResolveThroughPaths(context, name))) context.ScriptError(failure, name);
  // This runs even when the load fails, so the script's next step takes no time either way.
  context.FreezeOneStep();
}

bool LoopArgument(CommandContext& context, const CommandPiece& line) {
  // Only exactly 1 loops; 0, 2 or -1 all play once.
  return IntegerArgument(context, line, 1) == 1;
}

// ---- "snd" ----

void LoadStream(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  LoadChannel(context, line, "\\l：サウンドデータのロードに失敗："_sj,
              [&](const std::string& name) {
                // The stream and effect loads pass different fixed arguments, so the two are not
                // interchangeable.
                return channel.sound.LoadStream(channel.number, name, 0, false, 0);
              });
}

void ClearStream(const Channel& channel, CommandContext&, const CommandPiece&) {
  channel.sound.ClearStream(channel.number);
}

void PlayStream(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  channel.sound.PlayStream(channel.number, LoopArgument(context, line));
}

// A later play continues a paused stream; a stopped one starts over.
void StopStream(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  // Any nonzero value pauses, for example 1 or -1; only 0 stops.
  if (IntegerArgument(context, line, 1) != 0) {
    channel.sound.PauseStream(channel.number);
  } else {
    channel.sound.StopStream(channel.number);
  }
}

void StreamVolume(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  // Both integers pass through unchecked, in written order.
  channel.sound.SetStreamVolume(channel.number, IntegerArgument(context, line, 1),
                                IntegerArgument(context, line, 2));
}

void StreamGroup(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  channel.sound.SetStreamGroup(channel.number, IntegerArgument(context, line, 1));
}

// A position before the start is the start.
void SeekStream(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  // For example, a seek to -500 becomes a seek to 0; positions past the end pass through
  // unchanged.
  channel.sound.SeekStream(channel.number, std::max(IntegerArgument(context, line, 1), 0));
}

void SkipSilence(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  channel.sound.SkipStreamSilence(channel.number, IntegerArgument(context, line, 1));
}

// Four written arguments set the whole control; fewer set its level alone.
void GainControl(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  // Six written arguments also take this branch, and only the first four are read.
  if (WrittenArguments(line) >= 4) {
    std::array<int32_t, 4> parameters{};
    for (size_t i = 0; i < parameters.size(); ++i) {
      parameters[i] = IntegerArgument(context, line, i + 1);
    }
    channel.sound.SetStreamGainControl(channel.number, parameters);
  } else {
    // Only the first argument is read here, so a call with two or three written arguments drops
    // the rest.
    channel.sound.SetStreamDefaultGainControl(channel.number, IntegerArgument(context, line, 1));
  }
}

// Up to six written arguments: four control values and the fade; seven to nine: eight
// values and the fade; more: nothing.
void Equaliser(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  const size_t written = WrittenArguments(line);
  // No written arguments, or ten or more, leave the equaliser untouched and raise no error.
  if (written == 0 || written > 9) return;
  // For example, five written arguments give count 4, values from arguments 1 to 4 and the fade
  // from argument 5; nine give count 8 and the fade from argument 9.
  const size_t count = written <= 6 ? 4 : 8;
  std::vector<int32_t> values(count);
  for (size_t i = 0; i < count; ++i) values[i] = IntegerArgument(context, line, i + 1);
  channel.sound.SetStreamBandGains(channel.number, values,
                                   IntegerArgument(context, line, count + 1));
}

void StreamLength(const Channel& channel, CommandContext& context, const CommandPiece&) {
  // The length in seconds is handed to ToMilliseconds before it is returned.
  ReturnInteger(context, ToMilliseconds(channel.sound.StreamLengthSeconds(channel.number)));
}

void StreamGroupQuery(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, channel.sound.StreamSettings(channel.number).group);
}

void StreamPosition(const Channel& channel, CommandContext& context, const CommandPiece&) {
  // This is the decoded position, while the "?nt" query returns the heard position from
  // StreamHeardSeconds.
  ReturnInteger(context, ToMilliseconds(channel.sound.StreamPositionSeconds(channel.number)));
}

void HeardPosition(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, ToMilliseconds(channel.sound.StreamHeardSeconds(channel.number)));
}

void GainControlQuery(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnIntegers(context, channel.sound.StreamSettings(channel.number).gainControl);
}

void StreamLevel(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  const int which = IntegerArgument(context, line, 1);
  // The level is scaled by 256 and rounded; for example, 0.5 gives 128. The first argument goes to
  // StreamLevel unchanged.
  ReturnInteger(context, RoundToInt32(256.0 * channel.sound.StreamLevel(channel.number, which)));
}

void StreamFile(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnText(context, channel.sound.StreamSettings(channel.number).name);
}

void StreamPlaying(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, PlayingAnswer(channel.sound.StreamState(channel.number)));
}

void StreamVolumeQuery(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, channel.sound.StreamVolume(channel.number));
}

// The rows are looked up by packed code, so a new command needs only a function and a row here.
constexpr CommandRow<ChannelCommand> kStreamCommands[] = {
    {PackCommandCode("l"), LoadStream},         {PackCommandCode("i"), ClearStream},
    {PackCommandCode("p"), PlayStream},         {PackCommandCode("s"), StopStream},
    {PackCommandCode("v"), StreamVolume},       {PackCommandCode("t"), StreamGroup},
    {PackCommandCode("sk"), SeekStream},        {PackCommandCode("sv"), SkipSilence},
    {PackCommandCode("agc"), GainControl},      {PackCommandCode("eq"), Equaliser},
    {PackCommandCode("tt"), StreamLength},      {PackCommandCode("?t"), StreamGroupQuery},
    {PackCommandCode("?sk"), StreamPosition},   {PackCommandCode("?agc"), GainControlQuery},
    {PackCommandCode("?nt"), HeardPosition},    {PackCommandCode("?nv"), StreamLevel},
    {PackCommandCode("?l"), StreamFile},        {PackCommandCode("?p"), StreamPlaying},
    {PackCommandCode("?v"), StreamVolumeQuery},
};

// ---- "dsnd" ----

void LoadEffect(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  LoadChannel(context, line, "\\l:サウンドデータのロードに失敗："_sj, [&](const std::string& name) {
    return channel.sound.LoadEffect(channel.number, name, 0, false, 2);
  });
}

void ClearEffect(const Channel& channel, CommandContext&, const CommandPiece&) {
  channel.sound.ClearEffect(channel.number);
}

void PlayEffect(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  // An effect always plays with the fixed third argument 0; only the loop choice comes from the
  // script.
  channel.sound.PlayEffect(channel.number, LoopArgument(context, line), 0);
}

void StopEffect(const Channel& channel, CommandContext&, const CommandPiece&) {
  channel.sound.StopEffect(channel.number);
}

void EffectVolume(const Channel& channel, CommandContext& context, const CommandPiece& line) {
  channel.sound.SetEffectVolume(channel.number, IntegerArgument(context, line, 1));
}

void EffectVolumeQuery(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, channel.sound.EffectVolume(channel.number));
}

void EffectFile(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnText(context, channel.sound.EffectSettings(channel.number).name);
}

void EffectPlaying(const Channel& channel, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, PlayingAnswer(channel.sound.EffectState(channel.number)));
}

// It reuses the codes of the stream table for the same operations, but the two tables are searched
// separately, so a stream-only code such as "sk" is not in this one.
constexpr CommandRow<ChannelCommand> kEffectChannelCommands[] = {
    {PackCommandCode("l"), LoadEffect},   {PackCommandCode("i"), ClearEffect},
    {PackCommandCode("p"), PlayEffect},   {PackCommandCode("s"), StopEffect},
    {PackCommandCode("v"), EffectVolume}, {PackCommandCode("?v"), EffectVolumeQuery},
    {PackCommandCode("?l"), EffectFile},  {PackCommandCode("?p"), EffectPlaying},
};

// Each object reaches the channel its name numbers.
class ChannelCommands final : public ObjectCommands {
 public:
  ChannelCommands(TSound& sound, std::span<const CommandRow<ChannelCommand>> rows)
      : sound_(sound), rows_(rows) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& line) override {
    // The channel is worked out again on every command, never stored, so objects named as
    // different elements of one variable reach different channels.
    const Channel channel{sound_, ChannelOfName(object.Name())};
    return RunCommandRow<ChannelCommand>(rows_, line.code, channel, context, line);
  }

 private:
  // The TSound is not owned and must outlive this object.
  TSound& sound_;
  // The span points at one of the static tables above, so it never dangles.
  std::span<const CommandRow<ChannelCommand>> rows_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeStreamCommands(TSound& sound) {
  return std::make_unique<ChannelCommands>(sound, kStreamCommands);
}

std::unique_ptr<ObjectCommands> MakeEffectChannelCommands(TSound& sound) {
  return std::make_unique<ChannelCommands>(sound, kEffectChannelCommands);
}

}  // namespace nax
