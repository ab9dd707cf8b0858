// The display mode the player's settings ask for: a window of the game's size, or the whole
// desktop with the frame scaled to it. The FullScreen setting always ends up naming the mode
// really in effect, so the settings file never records a mode the player does not have.
#pragma once

namespace nax {

struct Engine;

// Puts FullScreen into effect; a refused full screen says "FullScreenError" and stays in a
// window.
void ApplyDisplayMode(Engine& engine);
// Flips FullScreen and applies it.
void ToggleFullScreen(Engine& engine);

}  // namespace nax
