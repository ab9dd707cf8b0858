// Effect loudness: a channel's volume in its volume group becomes the platform attenuation
// in hundredths of a decibel, and that becomes the amplitude gain the device mixer applies.
#pragma once

namespace nax {

inline constexpr int kSilentAttenuation = -10000;

// v = volume x groupVolume div 255, f = v / 255: -10000 when f < 0.0001, else
// round(log10(f) x 1000), within -10000 .. 0.
int EffectAttenuation(int volume, int groupVolume);
// round(32768 x 10^(attenuation / 2000)) in 1/32768; 0 at -10000.
int AttenuationGain(int attenuation);

}  // namespace nax
