// The reference kernels: one lane at a time, exactly as the formulas read. The vector
// kernels are tested against these bit for bit and fall back to them for row tails.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/core/blend.h"

namespace nax::blend {
namespace {

// Lane 3 is the top byte, bits 24 to 31, and every kernel here treats it as alpha.
constexpr int kAlphaLane = 3;

constexpr int LaneOf(uint32_t pixel, int lane) { return int((pixel >> (8 * lane)) & 0xFF); }

// The mode's combination of a (changed) source lane s with a destination lane d, before
// clamping; sa is the changed source alpha, k = (255 − sa) >> 1 and >> is a floor shift.
template <Kernel K>
int CombineLane(int s, int d, int sa, int lane) {
  // With sa = 255, k is 0 and the result is the base; with sa = 0, k is 127, so the destination is
  // nearly but not fully reached: base 0 towards 255 gives 0 + ((255 × 127) >> 7) = 253.
  const int k = (255 - sa) >> 1;
  auto towardsDest = [k](int base, int dest) { return base + (((dest - base) * k) >> 7); };
  if constexpr (K == kCopy) {
    return s;
  } else if constexpr (K == kAlpha) {
    return towardsDest(s, d);
  } else if constexpr (K == kScreen) {
    // Screen and add ignore k: they weight the source by its own alpha instead, so a source alpha
    // of 0 leaves the destination unchanged.
    int scaled = (s * sa) >> 8;
    return scaled + d - ((scaled * d) >> 8);
  } else if constexpr (K == kMultiply) {
    return towardsDest((s * d) >> 8, d);
  } else if constexpr (K == kDifference) {
    // The destination alpha counts as 0 here, so the alpha lane becomes the source alpha moved
    // towards 0 by k.
    int dest = lane == kAlphaLane ? 0 : d;
    return towardsDest(std::abs(s - dest), dest);
  } else if constexpr (K == kLighten) {
    return towardsDest(std::max(s, d), d);
  } else if constexpr (K == kDarken) {
    return towardsDest(std::min(s, d), d);
  } else {
    static_assert(K == kAdd);
    return std::min(255, ((s * sa) >> 8) + d);
  }
}

// A mul of 256 leaves a lane exact ((v × 256) >> 8 = v), while 255 does not (255 becomes 254); the
// sum is capped at 255.
uint32_t ChangePixel(uint32_t pixel, const ColourChange& change) {
  uint32_t result = 0;
  for (int lane = 0; lane < 4; ++lane) {
    int value = std::min(255, ((LaneOf(pixel, lane) * change.mul[lane]) >> 8) + change.add[lane]);
    result |= uint32_t(value) << (8 * lane);
  }
  return result;
}

template <Kernel K>
uint32_t CombinePixel(uint32_t s, uint32_t d) {
  // The alpha is read after the colour change, so a changed alpha also changes k and the screen
  // and add weights.
  const int sa = LaneOf(s, kAlphaLane);
  uint32_t result = 0;
  for (int lane = 0; lane < 4; ++lane) {
    int value = CombineLane<K>(LaneOf(s, lane), LaneOf(d, lane), sa, lane);
    result |= uint32_t(std::clamp(value, 0, 255)) << (8 * lane);
  }
  return result;
}

// Pairs are skipped only when both alphas are 0; a transparent pixel beside a visible one still
// goes through the kernel, and in copy mode it overwrites its destination.
bool IsTransparentPair(const uint32_t* src) { return ((src[0] | src[1]) >> 24) == 0; }

template <bool Changed, Kernel K>
void BlendRow(uint32_t* out, const uint32_t* dst, const uint32_t* src, int pairs,
              const ColourChange& change) {
  // i counts pixels, two per pair; out may be dst itself, as BlendPixels passes it, since each
  // pixel is read before it is written.
  for (int i = 0; i < 2 * pairs; i += 2) {
    if (IsTransparentPair(src + i)) {
      out[i] = dst[i];
      out[i + 1] = dst[i + 1];
      continue;
    }
    for (int j = i; j < i + 2; ++j) {
      uint32_t s = Changed ? ChangePixel(src[j], change) : src[j];
      out[j] = CombinePixel<K>(s, dst[j]);
    }
  }
}

template <Kernel K>
void FillRow(uint32_t* out, const uint32_t* dst, uint32_t colour, int pairs) {
  // Fills apply no colour change and skip no pairs, even for a colour with alpha 0.
  for (int i = 0; i < 2 * pairs; ++i) out[i] = CombinePixel<K>(colour, dst[i]);
}

// out := S + (((X − S) × w) >> 7) per lane, w from the weight function.
template <typename Weight>
void MixRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, Weight weight) {
  // w runs from 0, which gives S, to 127, which nearly gives X: S = 0, X = 255 and w = 64 give
  // (255 × 64) >> 7 = 127.
  for (int i = 0; i < 2 * pairs; ++i) {
    const int w = weight(s[i]);
    uint32_t result = 0;
    for (int lane = 0; lane < 4; ++lane) {
      int base = LaneOf(s[i], lane);
      result |= uint32_t(base + (((LaneOf(x[i], lane) - base) * w) >> 7)) << (8 * lane);
    }
    out[i] = result;
  }
}

// Thresholds beyond −32..256 give the same weights as the ends of that range.
void RuleRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int threshold) {
  // Alpha 100 with threshold 90 gives 8 × 10 = 80, so w = 40; any alpha at least 32 above the
  // threshold reaches 255 >> 1 = 127.
  threshold = std::clamp(threshold, -32, 256);
  MixRow(out, s, x, pairs, [threshold](uint32_t pixel) {
    return std::clamp(8 * (LaneOf(pixel, kAlphaLane) - threshold), 0, 255) >> 1;
  });
}

void CrossFadeRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int k) {
  k = std::clamp(k, 0, 127);
  MixRow(out, s, x, pairs, [k](uint32_t) { return k; });
}

// Each byte is halved before adding, and the mask drops the bit shifted in from the byte above, so
// no sum exceeds 254 and nothing carries; both low bits are lost, as in 0xFF with 0x01 giving
// 0x7F.
void Mix50Row(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int) {
  for (int i = 0; i < 2 * pairs; ++i)
    out[i] = ((s[i] >> 1) & 0x7F7F7F7F) + ((x[i] >> 1) & 0x7F7F7F7F);
}

// u is fixed point with 12 fraction bits: du = 0x800 reads each source column twice.
void SampleColumns(uint32_t* out, const uint32_t* row, int, int count, uint32_t u, uint32_t du) {
  for (int i = 0; i < count; ++i, u += du) out[i] = row[u >> 12];
}

// Surface rows need not be aligned to the word size, so words are stored byte-wise.
void ToSurface32(uint8_t* out, const uint32_t* src, int pairs) {
  for (int i = 0; i < 2 * pairs; ++i) {
    // The alpha byte is forced to 0xFF; the word is written in host byte order.
    uint32_t word = src[i] | 0xFF000000;
    std::memcpy(out + 4 * i, &word, 4);
  }
}

// Lanes 0, 1 and 2 are written in that order and alpha is dropped; this takes a pixel count, not
// pairs.
void ToSurface24(uint8_t* out, const uint32_t* src, int pixels) {
  for (int i = 0; i < pixels; ++i) {
    out[3 * i + 0] = uint8_t(src[i]);
    out[3 * i + 1] = uint8_t(src[i] >> 8);
    out[3 * i + 2] = uint8_t(src[i] >> 16);
  }
}

// Each lane keeps its top bits: 11 and 6 give 5-6-5, and 10 and 5 give 5-5-5 with bit 15 clear;
// groups are four pixels.
template <int RedShift, int GreenBits>
void ToSurface16(uint8_t* out, const uint32_t* src, int groups) {
  for (int i = 0; i < 4 * groups; ++i) {
    uint32_t p = src[i];
    auto word = uint16_t((((p >> 16) & 0xFF) >> 3) << RedShift |
                         (((p >> 8) & 0xFF) >> (8 - GreenBits)) << 5 | (p & 0xFF) >> 3);
    std::memcpy(out + 2 * i, &word, 2);
  }
}

}  // namespace

// Only an all-ones multiply word is treated as no multiply, so any lane below 255, alpha 128
// included, multiplies every lane; added alpha is always 0.
bool MakeColourChange(uint32_t add, uint32_t multiplyWord, ColourChange& change) {
  const bool multiplies = multiplyWord != 0xFFFFFFFF;
  for (int lane = 0; lane < 4; ++lane) {
    change.mul[lane] = multiplies ? uint16_t((multiplyWord >> (8 * lane)) & 0xFF) : 256;
    change.add[lane] = lane == kAlphaLane ? 0 : uint16_t((add >> (8 * lane)) & 0xFF);
  }
  return multiplies || (add & 0xFFFFFF) != 0;
}

// Entries follow the Kernel enum order, which callers use as indexes (blend[changed][kernel],
// fill[kernel]).
const Kernels& ScalarKernels() {
  static const Kernels kernels = {
      "scalar",
      {{&BlendRow<false, kCopy>, &BlendRow<false, kAlpha>, &BlendRow<false, kScreen>,
        &BlendRow<false, kMultiply>, &BlendRow<false, kDifference>, &BlendRow<false, kLighten>,
        &BlendRow<false, kDarken>, &BlendRow<false, kAdd>},
       {&BlendRow<true, kCopy>, &BlendRow<true, kAlpha>, &BlendRow<true, kScreen>,
        &BlendRow<true, kMultiply>, &BlendRow<true, kDifference>, &BlendRow<true, kLighten>,
        &BlendRow<true, kDarken>, &BlendRow<true, kAdd>}},
      {&FillRow<kCopy>, &FillRow<kAlpha>, &FillRow<kScreen>, &FillRow<kMultiply>,
       &FillRow<kDifference>, &FillRow<kLighten>, &FillRow<kDarken>, &FillRow<kAdd>},
      &RuleRow,
      &CrossFadeRow,
      &Mix50Row,
      &SampleColumns,
      &ToSurface32,
      &ToSurface24,
      &ToSurface16<11, 6>,
      &ToSurface16<10, 5>,
  };
  return kernels;
}

}  // namespace nax::blend
