/*
 * Runs the image command family. A table maps each packed command code to a handler, which reads
 * its arguments from the piece through the interpreter and applies them to an image payload. Codes
 * that start with a question mark are queries, and they return values through the interpreter's
 * results. RunImageCommand returns false for an unknown code, which lets message windows and
 * buttons try it after their own families. The user value and mask helpers are exported for the
 * scroll bar commands as well.
 */
#include "script/display_objects/image_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/path_list.h"
#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/objects/command_piece.h"
#include "sound/sound_channels.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// The byte limit for one user text; SetUserTexts cuts longer arguments down to it.
constexpr size_t kUserTextBytes = 63;
// The size of the layer time and wait tables, and the range LayerIndex clamps into.
constexpr int kLayerEntries = TAnimationBmp::kRegisters;
// Load takes five file names, and ?l returns five part names.
constexpr int kFileArguments = 5;

using ImageCommand = void (*)(TImageLib&, CommandContext&, const CommandPiece&);

void Load(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  std::array<std::string, kFileArguments> names;
  std::array<std::string, kFileArguments> resolved;
  // Argument i + 1 holds name i. Each name is resolved through the interpreter's search paths, and
  // the unresolved text is kept for the error message.
  for (size_t i = 0; i < names.size(); ++i) {
    names[i] = TextArgument(context, piece, i + 1);
    resolved[i] = ResolveThroughPaths(context, names[i]);
  }
  if (!image.SetImage(resolved[0], resolved[1], resolved[2], resolved[3], resolved[4])) {
    // The error shows the first two names as the script wrote them, not the resolved paths.
    context.ScriptError("\\l：画像にロードに失敗："_sj, names[0] + ":" + names[1]);
  }
  // The step is frozen whether or not the load succeeded.
  context.FreezeOneStep();
}

void Reset(TImageLib& image, CommandContext&, const CommandPiece&) { image.Reset(); }
void Enable(TImageLib& image, CommandContext&, const CommandPiece&) { image.Enable(); }
void Disable(TImageLib& image, CommandContext&, const CommandPiece&) { image.Disable(); }

void Move(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.MoveTo(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
               IntegerArgument(context, piece, 3), IntegerArgument(context, piece, 4));
}

void Fade(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.FadeTo(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2));
}

void Motion(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  const ScriptValue value = context.Evaluate(piece.Arg(1));
  // An integer argument picks a motion by number, and a value of any other kind is taken as a
  // label.
  if (value.kind == ValueKind::kInteger) {
    image.SetMotion(value.integer, true);
  } else {
    image.SetMotionByLabel(value.text, true);
  }
}

void Easing(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetEasing(IntegerArgument(context, piece, 1));
}

void Anchor(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetAnchor(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2));
}

void ClickOffset(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetClickOffset(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2));
}

void ViewRect(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetViewRect(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
                    IntegerArgument(context, piece, 3), IntegerArgument(context, piece, 4));
}

void HitRect(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetHitRect(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
                   IntegerArgument(context, piece, 3), IntegerArgument(context, piece, 4));
}

void FillRect(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetRect(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
                IntegerArgument(context, piece, 3), IntegerArgument(context, piece, 4),
                uint32_t(IntegerArgument(context, piece, 5)));
}

void InputMask(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // With no argument the mask is 255, as MaskArgument returns.
  image.SetInputMask(MaskArgument(context, piece));
}

void DrawMask(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetDrawMask(MaskArgument(context, piece));
}

void Pause(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // Only exactly 1 pauses; 0, 2 or any other value resumes.
  image.SetPause(IntegerArgument(context, piece, 1) == 1);
}

void SoundChannel(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // The channel is bounded by the effect channel count. When ChannelArgument gives none, the
  // current channel stays as it is.
  if (auto channel = ChannelArgument(context, piece, TSound::kEffectChannels)) {
    image.SetSoundChannel(*channel);
  }
}

void LipSyncChannel(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // Bounded by the stream channel count instead, with the same rule that no channel leaves the old
  // one.
  if (auto channel = ChannelArgument(context, piece, TSound::kStreamChannels)) {
    image.SetLipSyncChannel(*channel);
  }
}

void UserIntegers(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  SetUserIntegers(image.UserIntegers(), context, piece);
}

void UserTexts(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  SetUserTexts(image.UserStrings(), context, piece);
}

void SeekLayer(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.Animation().SeekLayer(IntegerArgument(context, piece, 1),
                              IntegerArgument(context, piece, 2));
}

void LayerWait(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.Animation().SetLayerWait(IntegerArgument(context, piece, 1),
                                 IntegerArgument(context, piece, 2));
}

void Filter(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  image.SetFilter(IntegerArgument(context, piece, 1), TextArgument(context, piece, 2));
}

// ---- Queries: the results are cleared before they answer ----

void One(CommandContext& context, int32_t value) { ReturnInteger(context, value); }

// Returns both integers as one result list, e.g. a width and then a height.
void Two(CommandContext& context, int32_t first, int32_t second) {
  const std::array<int32_t, 2> values{first, second};
  ReturnIntegers(context, values);
}

void AskAlpha(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.TargetAlpha());
}

void AskShown(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.Visible() ? 1 : 0);
}

void AskFiles(TImageLib& image, CommandContext& context, const CommandPiece&) {
  std::array<std::string, kFileArguments> names;
  for (int i = 0; i < kFileArguments; ++i) names[size_t(i)] = image.PartName(i);
  ReturnTexts(context, names);
}

void AskMotion(TImageLib& image, CommandContext& context, const CommandPiece&) {
  const int motion = image.CurrentMotion();
  ReturnInteger(context, motion);
  // The number goes to the results and the label goes to slot 0 of system string ResultStr, so a
  // script reads both after one query.
  context.SetSystemString("ResultStr", 0, image.MotionLabel(motion));
}

// The offset of an edge or the centre (0, 1, 2) along an extent.
int AlignedOffset(int alignment, int extent) {
  // Alignment 1 is the centre using integer division, 2 is the far edge, and any other value gives
  // 0. For example, extent 41 with alignment 1 gives 20.
  return alignment == 1 ? extent / 2 : alignment == 2 ? extent : 0;
}

void AskPosition(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // h and v choose which point of the image to report, in the same 0, 1, 2 coding the anchor uses.
  const int h = IntegerArgument(context, piece, 1);
  const int v = IntegerArgument(context, piece, 2);
  const int w = image.ImageWidth();
  const int ht = image.ImageHeight();
  // The target position lies at the anchor point. Subtracting the anchor's offset gives the
  // top-left corner, and adding the asked offset moves to the requested point. For example, target
  // x 100 with a centred anchor and width 40 gives a left edge of 80, and h 2 reports 120.
  const std::array<int32_t, 3> values{
      image.TargetX() - AlignedOffset(image.HorizontalAnchor(), w) + AlignedOffset(h, w),
      image.TargetY() - AlignedOffset(image.VerticalAnchor(), ht) + AlignedOffset(v, ht),
      image.TargetZ()};
  ReturnIntegers(context, values);
}

void AskSize(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  // Whether argument 1 is present chooses between the whole image's size and the size of one
  // animation image.
  const bool withIndex = Given(piece, 1);
  const int index = withIndex ? IntegerArgument(context, piece, 1) : 0;
  context.ClearResults();
  const TAnimationBmp& animation = image.Animation();
  if (!withIndex) return Two(context, image.ImageWidth(), image.ImageHeight());
  // An index outside the animation's images leaves the results empty, with no error.
  if (index < 0 || index >= animation.ImageCount()) return;
  const TARGB8888* picture = animation.Image(index).Current();
  // A missing or empty picture also leaves the results empty.
  if (picture && !picture->Empty()) Two(context, picture->Width(), picture->Height());
}

void AskEasing(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.Easing());
}

void AskInputMask(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, int32_t(image.InputMask()));
}

void AskDrawMask(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, int32_t(image.DrawMask()));
}

void AskSoundChannel(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.SoundChannel());
}

void AskLipSyncChannel(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.LipSyncChannel());
}

void AskClickOffset(TImageLib& image, CommandContext& context, const CommandPiece&) {
  Two(context, image.ClickOffsetX(), image.ClickOffsetY());
}

void AskAnchor(TImageLib& image, CommandContext& context, const CommandPiece&) {
  Two(context, image.HorizontalAnchor(), image.VerticalAnchor());
}

void AskUserIntegers(TImageLib& image, CommandContext& context, const CommandPiece&) {
  ReturnIntegers(context, image.UserIntegers());
}

void AskUserTexts(TImageLib& image, CommandContext& context, const CommandPiece&) {
  ReturnTexts(context, image.UserStrings());
}

void AskPause(TImageLib& image, CommandContext& context, const CommandPiece&) {
  One(context, image.Paused() ? 1 : 0);
}

void AskFilter(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  const int index = IntegerArgument(context, piece, 1);
  context.ClearResults();
  // An index outside 0 to kFilters - 1 leaves the results empty, with no error.
  if (index >= 0 && index < TImageLib::kFilters) ReturnText(context, image.Filter(index));
}

// The table has 256 entries: an index past either end reads the entry at that end.
int LayerIndex(CommandContext& context, const CommandPiece& piece) {
  // For example, argument -5 gives 0, and any value at or above the entry count gives the last
  // index.
  return std::clamp(IntegerArgument(context, piece, 1), 0, kLayerEntries - 1);
}

void AskLayerTime(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  One(context, image.Animation().LayerTimes()[size_t(LayerIndex(context, piece))]);
}

void AskLayerWait(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  One(context, image.Animation().LayerWaits()[size_t(LayerIndex(context, piece))]);
}

// The codes are distinct. Most queries repeat a setter's code with a leading ?, but ?wh has no
// setter and ?e reports visibility for e and d.
constexpr CommandRow<ImageCommand> kImageCommands[] = {
    {PackCommandCode("p"), Move},
    {PackCommandCode("a"), Fade},
    {PackCommandCode("e"), Enable},
    {PackCommandCode("d"), Disable},
    {PackCommandCode("l"), Load},
    {PackCommandCode("i"), Reset},
    {PackCommandCode("m"), Motion},
    {PackCommandCode("mm"), Easing},
    {PackCommandCode("alg"), Anchor},
    {PackCommandCode("sp"), ClickOffset},
    {PackCommandCode("ds"), ViewRect},
    {PackCommandCode("ss"), HitRect},
    {PackCommandCode("fr"), FillRect},
    {PackCommandCode("in"), InputMask},
    {PackCommandCode("out"), DrawMask},
    {PackCommandCode("tmp"), Pause},
    {PackCommandCode("dc"), SoundChannel},
    {PackCommandCode("sc"), LipSyncChannel},
    {PackCommandCode("ui"), UserIntegers},
    {PackCommandCode("us"), UserTexts},
    {PackCommandCode("lsk"), SeekLayer},
    {PackCommandCode("lst"), LayerWait},
    {PackCommandCode("flt"), Filter},
    {PackCommandCode("?a"), AskAlpha},
    {PackCommandCode("?e"), AskShown},
    {PackCommandCode("?l"), AskFiles},
    {PackCommandCode("?m"), AskMotion},
    {PackCommandCode("?p"), AskPosition},
    {PackCommandCode("?wh"), AskSize},
    {PackCommandCode("?mm"), AskEasing},
    {PackCommandCode("?in"), AskInputMask},
    {PackCommandCode("?out"), AskDrawMask},
    {PackCommandCode("?dc"), AskSoundChannel},
    {PackCommandCode("?sc"), AskLipSyncChannel},
    {PackCommandCode("?sp"), AskClickOffset},
    {PackCommandCode("?alg"), AskAnchor},
    {PackCommandCode("?ui"), AskUserIntegers},
    {PackCommandCode("?us"), AskUserTexts},
    {PackCommandCode("?tmp"), AskPause},
    {PackCommandCode("?flt"), AskFilter},
    {PackCommandCode("?lsk"), AskLayerTime},
    {PackCommandCode("?lst"), AskLayerWait},
};

}  // namespace

bool RunImageCommand(TImageLib& image, CommandContext& context, const CommandPiece& piece) {
  return RunCommandRow<ImageCommand>(kImageCommands, piece.code, image, context, piece);
}

void SetUserIntegers(std::array<int32_t, TImageLib::kUserValues>& values, CommandContext& context,
                     const CommandPiece& piece) {
  // Argument i + 1 fills value i. For example, when only argument 3 is given, only values[2]
  // changes.
  for (size_t i = 0; i < values.size(); ++i) {
    if (Given(piece, i + 1)) values[i] = IntegerArgument(context, piece, i + 1);
  }
}

void SetUserTexts(std::array<std::string, TImageLib::kUserValues>& values, CommandContext& context,
                  const CommandPiece& piece) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (!Given(piece, i + 1)) continue;
    values[i] = std::string(text::CutToBytes(TextArgument(context, piece, i + 1), kUserTextBytes));
  }
}

uint32_t MaskArgument(CommandContext& context, const CommandPiece& piece) {
  // 255 sets every bit of the low byte. A given argument is cast as it is, so 0 clears the mask
  // and -1 becomes 4294967295.
  return Given(piece, 1) ? uint32_t(IntegerArgument(context, piece, 1)) : 255u;
}

}  // namespace nax
