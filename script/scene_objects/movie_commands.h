// The commands of the "show" objects, on the engine's one movie player. Every command is
// taken, so that a game that plays a movie goes on.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class MoviePlaceholder;

std::unique_ptr<ObjectCommands> MakeMovieCommands(MoviePlaceholder& movie);

}  // namespace nax
