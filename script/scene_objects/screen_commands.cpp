/*
 * Runs the "eff" and "cam" command families. Each is a table of packed codes to functions over one
 * part of the screen: the compositor for "eff", the camera for "cam". StageCommands looks the part
 * up from the context's stage on every Execute, so commands reach whatever part the stage holds at
 * that moment. When there is no part, the table still decides whether a code is taken. Both
 * transition commands end by freezing the script for one step.
 */
#include "script/scene_objects/screen_commands.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/screen/camera.h"
#include "graphics/screen/compositor.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/objects/object_manager.h"
#include "script/script_collaborators.h"
#include "sound/sound_channels.h"

namespace nax {
namespace {

// Keeps the low 24 bits, the colour without its top byte.
constexpr uint32_t kColourBits = 0x00FFFFFFu;

int32_t DepthArgument(CommandContext& context, const CommandPiece& line, size_t index) {
  // With no depth argument the whole screen is used.
  return Given(line, index) ? IntegerArgument(context, line, index) : TNaxGraphic::kFullScreen;
}

// ---- "eff" ----

using EffectCommand = void (*)(TNaxGraphic& screen, CommandContext& context,
                               const CommandPiece& line);

// Mode 2 fades a colour away (in) or up (out); modes 0 and 1 (and 3 going in) cross-fade
// from or back to the frozen screen.
void Transition(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line, bool back) {
  const int32_t mode = IntegerArgument(context, line, 1);
  const int32_t time = IntegerArgument(context, line, 2);
  if (mode == 2) {
    const auto colour = static_cast<uint32_t>(IntegerArgument(context, line, 3));
    const int fill = IntegerArgument(context, line, 4);
    const int32_t depth = DepthArgument(context, line, 5);
    // The same colour with its top byte cleared, for example 0xFF000000 becomes 0x00000000.
    const uint32_t clear = colour & kColourBits;
    // The first fade, with time 0, sets the starting colour at once; the second fades to the end
    // colour over time. Fade in goes from colour to clear, fade out from clear to colour.
    screen.ColourFade(0, depth, fill, back ? clear : colour);
    screen.ColourFade(time, depth, fill, back ? colour : clear);
  } else if (mode == 0 || mode == 1 || (mode == 3 && !back)) {
    const std::string rule = TextArgument(context, line, 3);
    const int32_t depth = DepthArgument(context, line, 4);
    const std::string found = ResolveThroughPaths(context, rule);
    if (back) {
      screen.CrossFadeBack(time, depth, found);
    } else {
      screen.CrossFade(time, depth, found);
    }
  }
  // Reached for every mode, including modes that draw nothing.
  context.FreezeOneStep();
}

void FadeIn(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  Transition(screen, context, line, false);
}

void FadeOut(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  Transition(screen, context, line, true);
}

// A fast run shows no frame to freeze, and a second freeze would capture the first.
void Capture(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  // While display changes are deferred, nothing is captured.
  if (context.CommandObjects().DeferDisplayChanges()) return;
  if (screen.Kind() == TransitionKind::kFreeze) return;
  screen.Freeze(DepthArgument(context, line, 1));
}

// Used for "cc", which is taken with no effect.
void Accept(TNaxGraphic&, CommandContext&, const CommandPiece&) {}

void EndTransition(TNaxGraphic& screen, CommandContext&, const CommandPiece&) {
  screen.EndTransition();
}

void Afterimage(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  // Only 1 turns the afterimage on; any other value turns it off.
  screen.RequestAfterimage(IntegerArgument(context, line, 1) == 1);
}

void Background(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  screen.SetBackground(static_cast<uint32_t>(IntegerArgument(context, line, 1)));
}

void EffectChannel(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  // Changes only when ChannelArgument yields a value; the lip-sync channel, index 1, is kept as it
  // is.
  if (auto channel = ChannelArgument(context, line, TSound::kEffectChannels)) {
    screen.SetSoundChannels(uint8_t(*channel), screen.SoundChannels()[1]);
  }
}

void LipSyncChannel(TNaxGraphic& screen, CommandContext& context, const CommandPiece& line) {
  if (auto channel = ChannelArgument(context, line, TSound::kStreamChannels)) {
    // Keeps the effect channel, index 0, and replaces the lip-sync channel.
    screen.SetSoundChannels(screen.SoundChannels()[0], uint8_t(*channel));
  }
}

void Frozen(TNaxGraphic& screen, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, screen.Kind() == TransitionKind::kFreeze ? 1 : 0);
}

void AfterimageQuery(TNaxGraphic& screen, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, screen.AfterimageRequested() ? 1 : 0);
}

void BackgroundQuery(TNaxGraphic& screen, CommandContext& context, const CommandPiece&) {
  // Gives back the colour set by "bg" as a signed integer.
  ReturnInteger(context, static_cast<int32_t>(screen.Background()));
}

void EffectChannelQuery(TNaxGraphic& screen, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, screen.SoundChannels()[0]);
}

void LipSyncChannelQuery(TNaxGraphic& screen, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, screen.SoundChannels()[1]);
}

constexpr CommandRow<EffectCommand> kEffectCommands[] = {
    {PackCommandCode("fdi"), FadeIn},
    {PackCommandCode("fdo"), FadeOut},
    {PackCommandCode("c"), Capture},
    {PackCommandCode("cc"), Accept},
    {PackCommandCode("i"), EndTransition},
    {PackCommandCode("mb"), Afterimage},
    {PackCommandCode("bg"), Background},
    {PackCommandCode("dc"), EffectChannel},
    {PackCommandCode("sc"), LipSyncChannel},
    {PackCommandCode("?c"), Frozen},
    {PackCommandCode("?mb"), AfterimageQuery},
    {PackCommandCode("?bg"), BackgroundQuery},
    {PackCommandCode("?dc"), EffectChannelQuery},
    {PackCommandCode("?sc"), LipSyncChannelQuery},
};

// ---- "cam" ----

using CameraCommand = void (*)(TCamera& camera, CommandContext& context, const CommandPiece& line);

void ResetCamera(TCamera& camera, CommandContext&, const CommandPiece&) { camera.Reset(); }

void MoveCamera(TCamera& camera, CommandContext& context, const CommandPiece& line) {
  camera.MoveTo(IntegerArgument(context, line, 1), IntegerArgument(context, line, 2),
                IntegerArgument(context, line, 3));
}

void CameraEasing(TCamera& camera, CommandContext& context, const CommandPiece& line) {
  // Cut to 8 bits, so 257 is stored as 1.
  camera.SetEasing(static_cast<uint8_t>(IntegerArgument(context, line, 1)));
}

void CameraPosition(TCamera& camera, CommandContext& context, const CommandPiece&) {
  // Answered as two integers, x then y.
  const std::array<int32_t, 2> position{camera.X(), camera.Y()};
  ReturnIntegers(context, position);
}

void CameraEasingQuery(TCamera& camera, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, camera.Easing());
}

constexpr CommandRow<CameraCommand> kCameraCommands[] = {
    {PackCommandCode("i"), ResetCamera},         {PackCommandCode("p"), MoveCamera},
    {PackCommandCode("mm"), CameraEasing},       {PackCommandCode("?p"), CameraPosition},
    {PackCommandCode("?mm"), CameraEasingQuery},
};

// Every object reaches its part of the screen beside the objects the commands act on;
// without that part the commands are taken and change nothing.
template <typename Part>
class StageCommands final : public ObjectCommands {
 public:
  using Command = void (*)(Part& part, CommandContext& context, const CommandPiece& line);
  using Select = Part* (*)(ScriptStage& stage);

  // rows views a constexpr table, which lives for the whole program.
  StageCommands(Select select, std::span<const CommandRow<Command>> rows)
      : select_(select), rows_(rows) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // Looked up on every call, so a part that the stage gains or loses later is followed.
    Part* part = select_(context.Stage());
    // Without a part, a known code is still reported as taken, but nothing runs.
    if (!part) return HasCommandRow(rows_, line.code);
    return RunCommandRow<Command>(rows_, line.code, *part, context, line);
  }

 private:
  Select select_;
  std::span<const CommandRow<Command>> rows_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeEffectCommands() {
  // The compositor comes as a pointer that may be null. The camera comes as a reference, so camera
  // commands always have a part.
  return std::make_unique<StageCommands<TNaxGraphic>>(
      [](ScriptStage& stage) { return stage.Compositor(); }, kEffectCommands);
}

std::unique_ptr<ObjectCommands> MakeCameraCommands() {
  return std::make_unique<StageCommands<TCamera>>(
      [](ScriptStage& stage) { return &stage.Camera(); }, kCameraCommands);
}

}  // namespace nax
