// Rounding of the floating-point arguments of the image operations to integers: to
// nearest with ties to even, and defined for every input (NaN gives 0, huge values
// saturate) so that no conversion is ever out of range.
#pragma once

#include <cmath>

namespace nax {

inline int RoundToInt(double value) {
  constexpr double kLimit = 1 << 30;
  if (std::isnan(value)) return 0;
  if (value > kLimit) return int(kLimit);
  if (value < -kLimit) return -int(kLimit);
  return int(std::nearbyint(value));
}

}  // namespace nax
