/*
 * Checks the rounding helpers against tables. Halves go to the even neighbour and NaN becomes 0.
 * RoundToInt clamps to ±(1 << 30), while RoundToInt32 and SaturatedAdd clamp to the int32 limits.
 */
#include "graphics/core/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace nax {
namespace {

TEST(Rounding, NearestWithTiesToEvenAndDefinedForEveryInput) {
  struct Row {
    double value;
    int rounded;
  };
  const Row rows[] = {
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-2.5, -2},
      {2.4999, 2},
      {1e300, 1 << 30},
      {-1e300, -(1 << 30)},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 1 << 30},
  };
  for (const Row& row : rows) EXPECT_EQ(RoundToInt(row.value), row.rounded) << row.value;
}

TEST(Rounding, ToInt32SaturatesAtTheEndsOfTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Row {
    double value;
    int32_t rounded;
  };
  const Row rows[] = {
      {2.5, 2},      {-3.5, -4},     {2147483647.4, kMax},
      {1e300, kMax}, {-1e300, kMin}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(RoundToInt32(row.value), row.rounded) << row.value;
}

TEST(Rounding, SumsStopAtTheEndsOfTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Row {
    int32_t a, b, sum;
  };
  const Row rows[] = {
      {2, 3, 5}, {kMax, 1, kMax}, {kMax - 1, 1, kMax}, {kMin, -1, kMin}, {kMax, kMin, -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SaturatedAdd(row.a, row.b), row.sum) << row.a << "+" << row.b;
  }
}

}  // namespace
}  // namespace nax
