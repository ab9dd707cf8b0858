// The vector kernels, written once over an instruction-set traits class `I` (16-bit lane
// arithmetic on widened pixels) and instantiated by blend_sse2.cpp and blend_avx2.cpp.
// Every formula mirrors blend_scalar.cpp; row tails shorter than a vector go to it.
// Besides the lane operations, a traits class provides TransparentPairs (all ones in both
// pixels of every pair whose two alphas are 0) and may provide a faster AlphaBlend for
// the unchanged mode-2 kernel (kHasAlphaBlend).
#pragma once

#include "graphics/core/blend.h"

namespace nax::blend::simd {
namespace {

// Local rather than std::clamp: an inline library template instantiated in the AVX2 unit
// could be the copy the linker keeps for the whole program.
constexpr int ClampInt(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

}  // namespace

// Source lanes after the colour change: min(255, ((S × mul) >> 8) + add). The products
// stay below 65536, so the low 16 bits of the product are exact.
template <class I, bool Changed>
typename I::V ChangeLanes(typename I::V s, typename I::V mul, typename I::V add) {
  if constexpr (!Changed) return s;
  return I::Min16(I::Add16(I::template Srli16<8>(I::Mul16(s, mul)), add), I::Splat16(255));
}

// One mode kernel on widened lanes; the final pack clamps to 0..255.
template <class I, Kernel K>
typename I::V Combine(typename I::V s, typename I::V d) {
  using V = typename I::V;
  if constexpr (K == kCopy) {
    return s;
  } else if constexpr (K == kScreen || K == kAdd) {
    V scaled = I::template Srli16<8>(I::Mul16(s, I::BroadcastAlpha16(s)));
    if constexpr (K == kAdd) return I::Add16(scaled, d);
    return I::Sub16(I::Add16(scaled, d), I::template Srli16<8>(I::Mul16(scaled, d)));
  } else {
    const V k = I::template Srli16<1>(I::Sub16(I::Splat16(255), I::BroadcastAlpha16(s)));
    auto towards = [&k](V base, V dest) {
      return I::Add16(base, I::template Srai16<7>(I::Mul16(I::Sub16(dest, base), k)));
    };
    if constexpr (K == kAlpha) return towards(s, d);
    if constexpr (K == kMultiply) return towards(I::template Srli16<8>(I::Mul16(s, d)), d);
    if constexpr (K == kLighten) return towards(I::Max16(s, d), d);
    if constexpr (K == kDarken) return towards(I::Min16(s, d), d);
    if constexpr (K == kDifference) {
      V dest = I::And(d, I::Splat64(0x0000FFFFFFFFFFFFull));  // alpha lane taken as 0
      return towards(I::Max16(I::Sub16(s, dest), I::Sub16(dest, s)), dest);
    }
  }
}

template <class I, bool Changed, Kernel K>
void BlendRow(uint32_t* out, const uint32_t* dst, const uint32_t* src, int pairs,
              const ColourChange& change) {
  using V = typename I::V;
  constexpr int kStep = I::kPixels / 2;
  const V mul = I::Lanes16(change.mul), add = I::Lanes16(change.add);
  int i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    const V s = I::Load(src + 2 * i), d = I::Load(dst + 2 * i);
    const V skip = I::TransparentPairs(s);
    const uint32_t skipBits = I::MaskBits(skip);
    if (skipBits == I::kAllBits) {
      if (out != dst) I::Store(out + 2 * i, d);
      continue;
    }
    V result;
    if constexpr (K == kAlpha && !Changed && I::kHasAlphaBlend) {
      result = I::AlphaBlend(s, d);
    } else {
      V lo = Combine<I, K>(ChangeLanes<I, Changed>(I::WidenLo(s), mul, add), I::WidenLo(d));
      V hi = Combine<I, K>(ChangeLanes<I, Changed>(I::WidenHi(s), mul, add), I::WidenHi(d));
      result = I::Pack16(lo, hi);
    }
    if (skipBits != 0) result = I::Or(I::And(skip, d), I::AndNot(skip, result));
    I::Store(out + 2 * i, result);
  }
  ScalarKernels().blend[Changed][K](out + 2 * i, dst + 2 * i, src + 2 * i, pairs - i, change);
}

template <class I, Kernel K>
void FillRow(uint32_t* out, const uint32_t* dst, uint32_t colour, int pairs) {
  using V = typename I::V;
  constexpr int kStep = I::kPixels / 2;
  const V s = I::WidenLo(I::Splat32(colour));
  int i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    if constexpr (K == kCopy) {
      I::Store(out + 2 * i, I::Splat32(colour));
    } else {
      const V d = I::Load(dst + 2 * i);
      I::Store(out + 2 * i,
               I::Pack16(Combine<I, K>(s, I::WidenLo(d)), Combine<I, K>(s, I::WidenHi(d))));
    }
  }
  ScalarKernels().fill[K](out + 2 * i, dst + 2 * i, colour, pairs - i);
}

// out := S + (((X − S) × w) >> 7) on widened lanes.
template <class I>
typename I::V MixLanes(typename I::V s, typename I::V x, typename I::V w) {
  return I::Add16(s, I::template Srai16<7>(I::Mul16(I::Sub16(x, s), w)));
}

template <class I, typename Weight>
void MixRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int i, int pairs,
            Weight weight) {
  using V = typename I::V;
  constexpr int kStep = I::kPixels / 2;
  for (; i + kStep <= pairs; i += kStep) {
    const V sv = I::Load(s + 2 * i), xv = I::Load(x + 2 * i);
    const V sLo = I::WidenLo(sv), sHi = I::WidenHi(sv);
    I::Store(out + 2 * i, I::Pack16(MixLanes<I>(sLo, I::WidenLo(xv), weight(sLo)),
                                    MixLanes<I>(sHi, I::WidenHi(xv), weight(sHi))));
  }
}

template <class I>
void RuleRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int threshold) {
  using V = typename I::V;
  const V f = I::Splat16(uint16_t(ClampInt(threshold, -32, 256)));
  MixRow<I>(out, s, x, 0, pairs, [&f](V lanes) {
    V scaled = I::template Slli16<3>(I::Sub16(I::BroadcastAlpha16(lanes), f));
    return I::template Srli16<1>(I::Min16(I::Max16(scaled, I::Zero()), I::Splat16(255)));
  });
  int done = pairs - pairs % (I::kPixels / 2);
  ScalarKernels().rule(out + 2 * done, s + 2 * done, x + 2 * done, pairs - done, threshold);
}

template <class I>
void CrossFadeRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int k) {
  using V = typename I::V;
  const V w = I::Splat16(uint16_t(ClampInt(k, 0, 127)));
  MixRow<I>(out, s, x, 0, pairs, [&w](V) { return w; });
  int done = pairs - pairs % (I::kPixels / 2);
  ScalarKernels().crossFade(out + 2 * done, s + 2 * done, x + 2 * done, pairs - done, k);
}

template <class I>
void Mix50Row(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int param) {
  using V = typename I::V;
  constexpr int kStep = I::kPixels / 2;
  const V low7 = I::Splat32(0x7F7F7F7F);
  int i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    V halfS = I::And(I::template Srli32<1>(I::Load(s + 2 * i)), low7);
    V halfX = I::And(I::template Srli32<1>(I::Load(x + 2 * i)), low7);
    I::Store(out + 2 * i, I::Add32(halfS, halfX));
  }
  ScalarKernels().mix50(out + 2 * i, s + 2 * i, x + 2 * i, pairs - i, param);
}

template <class I>
void ToSurface32(uint8_t* out, const uint32_t* src, int pairs) {
  constexpr int kStep = I::kPixels / 2;
  const auto opaque = I::Splat32(0xFF000000);
  int i = 0;
  for (; i + kStep <= pairs; i += kStep) {
    I::StoreBytes(out + 8 * i, I::Or(I::Load(src + 2 * i), opaque));
  }
  ScalarKernels().toSurface32(out + 8 * i, src + 2 * i, pairs - i);
}

// The table of one instruction set; sampling and the conversions to 16- and 24-bit
// surfaces start as the scalar ones.
template <class I>
Kernels MakeKernels(const char* name) {
  const Kernels& scalar = ScalarKernels();
  return {
      name,
      {{&BlendRow<I, false, kCopy>, &BlendRow<I, false, kAlpha>, &BlendRow<I, false, kScreen>,
        &BlendRow<I, false, kMultiply>, &BlendRow<I, false, kDifference>,
        &BlendRow<I, false, kLighten>, &BlendRow<I, false, kDarken>, &BlendRow<I, false, kAdd>},
       {&BlendRow<I, true, kCopy>, &BlendRow<I, true, kAlpha>, &BlendRow<I, true, kScreen>,
        &BlendRow<I, true, kMultiply>, &BlendRow<I, true, kDifference>,
        &BlendRow<I, true, kLighten>, &BlendRow<I, true, kDarken>, &BlendRow<I, true, kAdd>}},
      {&FillRow<I, kCopy>, &FillRow<I, kAlpha>, &FillRow<I, kScreen>, &FillRow<I, kMultiply>,
       &FillRow<I, kDifference>, &FillRow<I, kLighten>, &FillRow<I, kDarken>,
       &FillRow<I, kAdd>},
      &RuleRow<I>,
      &CrossFadeRow<I>,
      &Mix50Row<I>,
      scalar.sampleColumns,
      &ToSurface32<I>,
      scalar.toSurface24,
      scalar.toSurface565,
      scalar.toSurface555,
  };
}

}  // namespace nax::blend::simd
