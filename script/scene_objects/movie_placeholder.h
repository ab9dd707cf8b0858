// The engine's one movie player until movies can be played: it keeps what the "show"
// objects set (window position and size, volume) and answers the player's defaults for the
// rest, so that a game that shows a movie goes on without it. A saved game stores the
// state as the player's record.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/serializer.h"
#include "script/saved_records.h"
#include "script/script_collaborators.h"

namespace nax {

class MoviePlaceholder final : public SavedPiece {
 public:
  const MovieRecord& State() const { return state_; }
  bool SaveState(MemoryStream& stream) override { return SaveRecord(state_, stream); }
  bool LoadState(MemoryStream& stream) override { return LoadRecord(state_, stream); }

  void Reset() { state_ = MovieRecord(); }
  // Like a load that finds no movie: the player is reset and told about it.
  void Load(std::string_view name);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);
  // Clamped to 0..255.
  void SetVolume(int32_t volume);

 private:
  MovieRecord state_;
};

}  // namespace nax
