#include "sound/attenuation.h"

#include <gtest/gtest.h>

namespace nax {
namespace {

TEST(EffectAttenuation, HundredthsOfADecibelBecomeAnAmplitudeGain) {
  struct Row {
    int volume, group, attenuation, gain;
  };
  const Row rows[] = {
      {255, 255, 0, 32768},                          // unchanged
      {128, 255, -299, 23225},                       // f = 0.502, x0.7088
      {255, 128, -299, 23225},                       // the group scales alike
      {1, 255, -2407, 2051},                         // the smallest audible level
      {128, 128, -600, 16423},                       // v = 64
      {0, 255, -10000, 0},     {255, 0, -10000, 0},  // a muted group
  };
  for (const Row& row : rows) {
    const int attenuation = EffectAttenuation(row.volume, row.group);
    EXPECT_EQ(attenuation, row.attenuation) << row.volume << " in " << row.group;
    EXPECT_EQ(AttenuationGain(attenuation), row.gain) << row.volume << " in " << row.group;
  }
}

}  // namespace
}  // namespace nax
