// Which Windows virtual key an SDL key event stands for. Letters and digits go by the key
// code, so they follow the keyboard layout as on Windows; every other key goes by its
// position (scancode), Japanese keys included.
#pragma once

#include <SDL.h>

#include <optional>

namespace nax::platform {

std::optional<int> VirtualKeyOf(const SDL_Keysym& key);

}  // namespace nax::platform
