// Assembles the SDL backend: a real window, sound device, keyboard, mouse and gamepads.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace nax::platform {

struct PlatformParts;

// Null, with SDL's reason, when no display can be opened.
std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, PlatformParts parts,
                                            std::string* error);

}  // namespace nax::platform
