// Arithmetic defined for every input, shared by the whole engine: rounding of
// floating-point values to integers (to nearest with ties to even; NaN gives 0, huge
// values saturate) so that no conversion is ever out of range, and 32-bit sums that stop
// at the ends of the range instead of overflowing.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nax {

inline int RoundToInt(double value) {
  constexpr double kLimit = 1 << 30;
  if (std::isnan(value)) return 0;
  if (value > kLimit) return int(kLimit);
  if (value < -kLimit) return -int(kLimit);
  return int(std::nearbyint(value));
}

// The same rounding, saturating at the ends of the 32-bit range.
inline int32_t RoundToInt32(double value) {
  if (std::isnan(value)) return 0;
  return int32_t(std::nearbyint(std::clamp(value, double(INT32_MIN), double(INT32_MAX))));
}

inline int32_t SaturatedAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace nax
