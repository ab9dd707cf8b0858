// Assembles the headless backend: virtual clock, scripted input, no window or device.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace nax::platform {

struct PlatformParts;

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options,
                                                 PlatformParts parts, std::string* error);

}  // namespace nax::platform
