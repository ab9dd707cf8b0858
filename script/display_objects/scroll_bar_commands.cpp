/*
 * Carries out a script's scroll-bar commands. The kScrollBarCommands table maps packed codes to
 * handlers that set the TImageScrollBar, while the "?" codes read values back into the context's
 * results. The channel setters write the same channel to both the track and the thumb, and the
 * queries read only the track. The track's visibility also stands for whether the bar is enabled.
 * RunScrollBarCommand is the one entry point.
 */
#include "script/display_objects/scroll_bar_commands.h"

#include <array>
#include <string>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/display_objects/image_commands.h"
#include "script/objects/command_piece.h"
#include "sound/sound_channels.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

using ScrollBarCommand = void (*)(TImageScrollBar&, CommandContext&, const CommandPiece&);

void Load(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  const std::string track = TextArgument(context, piece, 1);
  const std::string thumb = TextArgument(context, piece, 2);
  // Both names are resolved through the path list, and the third argument goes to SetImages
  // unchanged.
  if (!bar.SetImages(ResolveThroughPaths(context, track), ResolveThroughPaths(context, thumb),
                     IntegerArgument(context, piece, 3))) {
    // The error joins the unresolved names as "track:thumb", so "bar.png" and "knob.png" report
    // "bar.png:knob.png".
    context.ScriptError("\\l：画像にロードに失敗："_sj, track + ":" + thumb);
  }
}

void Reset(TImageScrollBar& bar, CommandContext&, const CommandPiece&) { bar.Reset(); }
void Enable(TImageScrollBar& bar, CommandContext&, const CommandPiece&) { bar.Enable(); }
void Disable(TImageScrollBar& bar, CommandContext&, const CommandPiece&) { bar.Disable(); }

void Position(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  bar.SetPosition(IntegerArgument(context, piece, 1), IntegerArgument(context, piece, 2),
                  IntegerArgument(context, piece, 3));
}

void Value(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  bar.SetValue(IntegerArgument(context, piece, 1));
}

void Maximum(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  bar.SetMax(IntegerArgument(context, piece, 1));
}

// The track and the thumb play their sounds alike.
void SoundChannel(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  // The channel is bounded by the number of effect channels; when ChannelArgument yields nothing,
  // neither image's channel changes.
  if (auto channel = ChannelArgument(context, piece, TSound::kEffectChannels)) {
    bar.Track().SetSoundChannel(*channel);
    bar.Thumb().SetSoundChannel(*channel);
  }
}

void LipSyncChannel(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  // The lip-sync channel is bounded by the number of stream channels instead, with the same
  // no-change case.
  if (auto channel = ChannelArgument(context, piece, TSound::kStreamChannels)) {
    bar.Track().SetLipSyncChannel(*channel);
    bar.Thumb().SetLipSyncChannel(*channel);
  }
}

void InputMask(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  bar.SetInputMask(MaskArgument(context, piece));
}

void DrawMask(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  bar.SetDrawMask(MaskArgument(context, piece));
}

void UserIntegers(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  SetUserIntegers(bar.UserIntegers(), context, piece);
}

void UserTexts(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  SetUserTexts(bar.UserStrings(), context, piece);
}

// ---- Queries ----

bool Enabled(const TImageScrollBar& bar) { return bar.Track().Visible(); }

void AskEnabled(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // Enabled is judged by the track image's visibility alone.
  ReturnInteger(context, Enabled(bar) ? 1 : 0);
}

// The value and the maximum are told only while the bar is shown.
void AskValue(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // The results are cleared first, so a hidden bar answers with no result rather than with a stale
  // one.
  context.ClearResults();
  if (Enabled(bar)) ReturnInteger(context, bar.Value());
}

void AskMaximum(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // Cleared for the same reason as "?v": a hidden bar gives no maximum.
  context.ClearResults();
  if (Enabled(bar)) ReturnInteger(context, bar.Max());
}

void AskPosition(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // All three position integers come back, in the order "p" takes them.
  ReturnIntegers(context, bar.Position());
}

void AskFiles(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // The stored file names come back as two texts, track then thumb.
  const std::array<std::string, 2> names{bar.TrackName(), bar.ThumbName()};
  ReturnTexts(context, names);
}

void AskSoundChannel(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // Only the track is read, because "dc" always writes the same channel to both images.
  ReturnInteger(context, bar.Track().SoundChannel());
}

void AskLipSyncChannel(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, bar.Track().LipSyncChannel());
}

void AskInputMask(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  // The mask is cast to int32_t, so a mask with its top bit set reads back negative.
  ReturnInteger(context, int32_t(bar.InputMask()));
}

void AskDrawMask(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, int32_t(bar.DrawMask()));
}

void AskUserIntegers(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  ReturnIntegers(context, bar.UserIntegers());
}

void AskUserTexts(TImageScrollBar& bar, CommandContext& context, const CommandPiece&) {
  ReturnTexts(context, bar.UserStrings());
}

constexpr CommandRow<ScrollBarCommand> kScrollBarCommands[] = {
    {PackCommandCode("l"), Load},
    {PackCommandCode("i"), Reset},
    {PackCommandCode("e"), Enable},
    {PackCommandCode("d"), Disable},
    {PackCommandCode("p"), Position},
    {PackCommandCode("v"), Value},
    {PackCommandCode("mv"), Maximum},
    {PackCommandCode("dc"), SoundChannel},
    {PackCommandCode("sc"), LipSyncChannel},
    {PackCommandCode("in"), InputMask},
    {PackCommandCode("out"), DrawMask},
    {PackCommandCode("ui"), UserIntegers},
    {PackCommandCode("us"), UserTexts},
    {PackCommandCode("?e"), AskEnabled},
    {PackCommandCode("?v"), AskValue},
    {PackCommandCode("?mv"), AskMaximum},
    {PackCommandCode("?p"), AskPosition},
    {PackCommandCode("?l"), AskFiles},
    {PackCommandCode("?dc"), AskSoundChannel},
    {PackCommandCode("?sc"), AskLipSyncChannel},
    {PackCommandCode("?in"), AskInputMask},
    {PackCommandCode("?out"), AskDrawMask},
    {PackCommandCode("?ui"), AskUserIntegers},
    {PackCommandCode("?us"), AskUserTexts},
};

}  // namespace

bool RunScrollBarCommand(TImageScrollBar& bar, CommandContext& context, const CommandPiece& piece) {
  // Looks piece.code up in kScrollBarCommands and runs the matching handler on this bar.
  return RunCommandRow<ScrollBarCommand>(kScrollBarCommands, piece.code, bar, context, piece);
}

}  // namespace nax
