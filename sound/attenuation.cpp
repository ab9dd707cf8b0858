/*
 * Turns volume pairs into attenuation in hundredths of a decibel, then attenuation into linear
 * gain.
 */
#include "sound/attenuation.h"

#include <algorithm>
#include <cmath>

namespace nax {

// Example: volume 128 in group 255 gives level 128 and fraction 0.502, so the result is
// round(-299.3) = -299.
int EffectAttenuation(int volume, int groupVolume) {
  const int level = volume * groupVolume / 255;
  const double fraction = level / 255.0;
  if (fraction < 0.0001) return kSilentAttenuation;
  // nearbyint rounds ties to even.
  return std::clamp(int(std::nearbyint(std::log10(fraction) * 1000.0)), kSilentAttenuation, 0);
}

int AttenuationGain(int attenuation) {
  if (attenuation <= kSilentAttenuation) return 0;
  return int(std::nearbyint(32768.0 * std::pow(10.0, std::min(attenuation, 0) / 2000.0)));
}

}  // namespace nax
