#include "shell/display_mode.h"

#include "engine/engine.h"

namespace nax {

// The window keeps the game's size whatever the mode: full screen scales the same frame,
// so the ColorMode setting (a depth of old displays) has nothing to choose.
void ApplyDisplayMode(Engine& engine) {
  platform::Display& display = engine.platform.display();
  int32_t& fullScreen = engine.settings.settings.fullScreen;
  if (!display.SetFullScreen(fullScreen == 1)) {
    engine.dialogs.MessageBox1FromTable("FullScreenError");
    display.SetFullScreen(false);
  }
  fullScreen = display.IsFullScreen() ? 1 : 0;
}

void ToggleFullScreen(Engine& engine) {
  int32_t& fullScreen = engine.settings.settings.fullScreen;
  fullScreen = fullScreen == 1 ? 0 : 1;
  ApplyDisplayMode(engine);
}

}  // namespace nax
