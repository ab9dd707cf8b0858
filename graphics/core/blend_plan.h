// How a blending call of the image turns its colour arguments and mode into one row
// kernel, shared by the plain, scaled and rotated drawing operations.
#pragma once

#include <algorithm>

#include "graphics/core/argb_image.h"
#include "graphics/core/blend.h"

namespace nax {

struct BlendPlan {
  blend::Kernel kernel = blend::kCopy;
  bool changed = false;    // the source goes through `change` first
  bool plainCopy = false;  // every pair is copied, transparent pairs included
  blend::ColourChange change{};
};

// Mode 2 at full alpha over a source without transparency becomes a copy; a copy
// without colour change may become a plain copy where the caller allows it.
inline BlendPlan PlanBlend(const BlendArgs& args, bool sourceHasTransparency, bool allowPlainCopy) {
  const int alpha = std::clamp(args.alpha, 0, 255);
  int mode = args.mode;
  if (mode == 2 && alpha == 255 && !sourceHasTransparency) mode = 1;
  BlendPlan plan;
  plan.kernel = blend::KernelForMode(mode);
  const uint32_t multiplyWord = uint32_t(alpha) << 24 | (args.mul & 0xFFFFFF);
  plan.changed = blend::MakeColourChange(args.add, multiplyWord, plan.change);
  plan.plainCopy = allowPlainCopy && mode == 1 && !plan.changed;
  return plan;
}

// Blends `pairs` pixel pairs of `src` onto `dest` in place.
inline void BlendPixels(const BlendPlan& plan, uint32_t* dest, const uint32_t* src, int pairs) {
  blend::ActiveKernels().blend[plan.changed][plan.kernel](dest, dest, src, pairs, plan.change);
}

}  // namespace nax
