/*
 * Runs the "show" command family on the single MoviePlaceholder given to MakeMovieCommands. Each
 * row maps a packed code to a function that changes the placeholder's state, answers from that
 * state, answers 0, or does nothing, so every code in the table is taken. Load, release and play
 * also yield the script.
 */
#include "script/scene_objects/movie_commands.h"

#include <array>
#include <cstdint>

#include "script/command_context.h"
#include "script/command_rows.h"
#include "script/scene_objects/movie_placeholder.h"

namespace nax {
namespace {

using MovieCommand = void (*)(MoviePlaceholder& movie, CommandContext& context,
                              const CommandPiece& line);

// Loading, releasing and starting a movie hold the script for two frames, as a shown
// movie would.
void LoadMovie(MoviePlaceholder& movie, CommandContext& context, const CommandPiece& line) {
  // The placeholder's Load resets the state, so position, size and volume set before a load return
  // to their defaults.
  movie.Load(TextArgument(context, line, 1));
  context.Yield();
}

void ReleaseMovie(MoviePlaceholder& movie, CommandContext& context, const CommandPiece&) {
  movie.Reset();
  context.Yield();
}

// Nothing plays; the command only yields.
void PlayMovie(MoviePlaceholder&, CommandContext& context, const CommandPiece&) { context.Yield(); }

// Used for both "s" and "sk", which are taken with no effect.
void Accept(MoviePlaceholder&, CommandContext&, const CommandPiece&) {}

void Volume(MoviePlaceholder& movie, CommandContext& context, const CommandPiece& line) {
  // The placeholder clamps the volume to 0..255.
  movie.SetVolume(IntegerArgument(context, line, 1));
}

void Position(MoviePlaceholder& movie, CommandContext& context, const CommandPiece& line) {
  movie.SetPosition(IntegerArgument(context, line, 1), IntegerArgument(context, line, 2));
}

void Size(MoviePlaceholder& movie, CommandContext& context, const CommandPiece& line) {
  movie.SetSize(IntegerArgument(context, line, 1), IntegerArgument(context, line, 2));
}

// Nothing plays: no length, no position, never running.
void Zero(MoviePlaceholder&, CommandContext& context, const CommandPiece&) {
  // Shared by "tt", "?p" and "?sk".
  ReturnInteger(context, 0);
}

void FileQuery(MoviePlaceholder& movie, CommandContext& context, const CommandPiece&) {
  // Answers the stored name, which Load resets to the record's default.
  ReturnText(context, movie.State().name);
}

void VolumeQuery(MoviePlaceholder& movie, CommandContext& context, const CommandPiece&) {
  ReturnInteger(context, movie.State().volume);
}

void PositionQuery(MoviePlaceholder& movie, CommandContext& context, const CommandPiece&) {
  // Answered as two integers, x then y.
  const std::array<int32_t, 2> position{movie.State().x, movie.State().y};
  ReturnIntegers(context, position);
}

void SizeQuery(MoviePlaceholder& movie, CommandContext& context, const CommandPiece&) {
  const std::array<int32_t, 2> size{movie.State().width, movie.State().height};
  ReturnIntegers(context, size);
}

constexpr CommandRow<MovieCommand> kMovieCommands[] = {
    {PackCommandCode("l"), LoadMovie},   {PackCommandCode("i"), ReleaseMovie},
    {PackCommandCode("p"), PlayMovie},   {PackCommandCode("s"), Accept},
    {PackCommandCode("v"), Volume},      {PackCommandCode("sk"), Accept},
    {PackCommandCode("pp"), Position},   {PackCommandCode("ss"), Size},
    {PackCommandCode("tt"), Zero},       {PackCommandCode("?l"), FileQuery},
    {PackCommandCode("?p"), Zero},       {PackCommandCode("?v"), VolumeQuery},
    {PackCommandCode("?sk"), Zero},      {PackCommandCode("?pp"), PositionQuery},
    {PackCommandCode("?ss"), SizeQuery},
};

class MovieCommands final : public ObjectCommands {
 public:
  explicit MovieCommands(MoviePlaceholder& movie) : movie_(movie) {}

  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // movie_ is held by reference, so the placeholder must outlive these commands.
    return RunCommandRow<MovieCommand>(kMovieCommands, line.code, movie_, context, line);
  }

 private:
  MoviePlaceholder& movie_;
};

}  // namespace

std::unique_ptr<ObjectCommands> MakeMovieCommands(MoviePlaceholder& movie) {
  return std::make_unique<MovieCommands>(movie);
}

}  // namespace nax
