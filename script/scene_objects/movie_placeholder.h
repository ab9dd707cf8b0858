// The engine's one movie player until movies can be played: it keeps what the "show"
// objects set (window position and size, volume) and answers the player's defaults for the
// rest, so that a game that shows a movie goes on without it. A saved game stores the
// state as the player's record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nax {

// The movie player's record, field by field, with its defaults.
struct MovieState {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 200;
  int32_t height = 200;
  std::string name;   // as given to the load command
  int32_t state = 0;  // 0 stopped or at the end, 1 paused, 2 running
  int32_t volume = 255;
  int32_t positionMs = 0;
};

class MoviePlaceholder {
 public:
  const MovieState& State() const { return state_; }
  // A loaded game's record.
  void Restore(const MovieState& state) { state_ = state; }

  void Reset() { state_ = MovieState(); }
  // Like a load that finds no movie: the player is reset and told about it.
  void Load(std::string_view name);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);
  // Clamped to 0..255.
  void SetVolume(int32_t volume);

 private:
  MovieState state_;
};

}  // namespace nax
