// The commands of the "math" objects: integer arithmetic, the sine table and the direction
// step of a point, and the script's own random numbers. Every command is a query.
#pragma once

#include <cstdint>
#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

// Thousandths of a radian, rounded, ties to even: what the commands answer.
int32_t SineThousandths(int32_t angle);
// The negated cosine: the sine table read three quarters ahead, which games rely on.
int32_t ReversedCosineThousandths(int32_t angle);
// The direction of (x, y) on the 1024-step circle (0 along +x, 256 along +y) in thousandths
// of a radian; 0 for (0, 0).
int32_t DirectionThousandths(int32_t x, int32_t y);

std::unique_ptr<ObjectCommands> MakeMathCommands();

}  // namespace nax
