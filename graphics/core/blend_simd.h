// The vector kernels, written once over a lane-operations class `I` and instantiated for
// every Highway target (blend_highway.cpp) and for plain SSE2 (blend_sse2.cpp). Every
// formula mirrors blend_scalar.cpp; row tails shorter than a vector go to it.
//
// `I` offers packed pixels (`P`, 32 bits each), widened lanes (`W`, one signed 16-bit lane
// per channel) and a mask over pixel pairs (`M`). Widening splits a packed vector into two
// halves whose order Pack restores. TransparentPairs marks both pixels of every pair whose
// two alphas are 0. A class may offer a faster AlphaBlend for the unchanged mode-2 kernel
// (kHasAlphaBlend), with AlphaIs to find the vectors it can skip or copy and AlphaSetup
// for its constants, made once per row. Vectors are passed by value and never captured:
// on scalable targets they have no size the compiler knows.
//
// The code must be compiled for the instruction set of its `I`, so the including unit
// names the namespace (NAX_SIMD_NAMESPACE) and, under Highway, includes this file once
// per target inside that target's region: the guard toggles with each pass.
#if defined(NAX_GRAPHICS_CORE_BLEND_SIMD_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef NAX_GRAPHICS_CORE_BLEND_SIMD_H_
#undef NAX_GRAPHICS_CORE_BLEND_SIMD_H_
#else
#define NAX_GRAPHICS_CORE_BLEND_SIMD_H_
#endif

#include "graphics/core/blend.h"

namespace nax::blend::NAX_SIMD_NAMESPACE {

// Local rather than std::clamp: an inline library template instantiated in a unit built
// for a wider instruction set could be the copy the linker keeps for the whole program.
constexpr int ClampInt(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

// Source lanes after the colour change: min(255, ((S × mul) >> 8) + add). The products
// stay below 65536, so the low 16 bits of the product are exact.
template <class I, bool Changed>
typename I::W ChangeLanes(typename I::W s, typename I::W mul, typename I::W add) {
  if constexpr (!Changed) return s;
  return I::Min(I::Add(I::template Srli<8>(I::Mul(s, mul)), add), I::Splat16(255));
}

// base + (((dest − base) × k) >> 7), the step of most modes towards the destination.
template <class I>
typename I::W Towards(typename I::W base, typename I::W dest, typename I::W k) {
  return I::Add(base, I::template Srai<7>(I::Mul(I::Sub(dest, base), k)));
}

// One mode kernel on widened lanes; the final pack clamps to 0..255.
template <class I, Kernel K>
typename I::W Combine(typename I::W s, typename I::W d) {
  if constexpr (K == kCopy) {
    return s;
  } else if constexpr (K == kScreen || K == kAdd) {
    const auto scaled = I::template Srli<8>(I::Mul(s, I::BroadcastAlpha(s)));
    if constexpr (K == kAdd) return I::Add(scaled, d);
    return I::Sub(I::Add(scaled, d), I::template Srli<8>(I::Mul(scaled, d)));
  } else {
    const auto k = I::template Srli<1>(I::Sub(I::Splat16(255), I::BroadcastAlpha(s)));
    if constexpr (K == kAlpha) return Towards<I>(s, d, k);
    if constexpr (K == kMultiply) return Towards<I>(I::template Srli<8>(I::Mul(s, d)), d, k);
    if constexpr (K == kLighten) return Towards<I>(I::Max(s, d), d, k);
    if constexpr (K == kDarken) return Towards<I>(I::Min(s, d), d, k);
    if constexpr (K == kDifference) {
      const auto dest = I::ClearAlpha(d);
      return Towards<I>(I::Max(I::Sub(s, dest), I::Sub(dest, s)), dest, k);
    }
  }
}

template <class I, bool Changed, Kernel K>
typename I::P CombinePixels(typename I::P s, typename I::P d, typename I::W mul,
                            typename I::W add) {
  return I::Pack(Combine<I, K>(ChangeLanes<I, Changed>(I::WidenLo(s), mul, add), I::WidenLo(d)),
                 Combine<I, K>(ChangeLanes<I, Changed>(I::WidenHi(s), mul, add), I::WidenHi(d)));
}

template <class I, bool Changed, Kernel K>
void BlendRow(uint32_t* out, const uint32_t* dst, const uint32_t* src, int pairs,
              const ColourChange& change) {
  const int step = I::Pixels() / 2;
  const auto mul = I::PixelLanes(change.mul), add = I::PixelLanes(change.add);
  int i = 0;
  for (; i + step <= pairs; i += step) {
    const auto s = I::Load(src + 2 * i), d = I::Load(dst + 2 * i);
    const auto skip = I::TransparentPairs(s);
    if (I::AllPairs(skip)) {
      if (out != dst) I::Store(out + 2 * i, d);
      continue;
    }
    const auto result = CombinePixels<I, Changed, K>(s, d, mul, add);
    if (I::NoPairs(skip)) {
      I::Store(out + 2 * i, result);
    } else {
      I::Store(out + 2 * i, I::Select(skip, d, result));
    }
  }
  ScalarKernels().blend[Changed][K](out + 2 * i, dst + 2 * i, src + 2 * i, pairs - i, change);
}

// The unchanged mode-2 kernel over a class's own AlphaBlend. Layers are mostly runs of
// transparent pixels around opaque ones: a vector of alpha 0 keeps the destination and
// a vector of alpha 255 is the source (k = 0), both without the arithmetic; only a
// vector with some alpha 0 pays for the rule of transparent pairs. The opaque test is
// tried only where the vector's last pixel is opaque, a scalar look that keeps it off
// the vectors that are blended.
template <class I>
void AlphaRow(uint32_t* out, const uint32_t* dst, const uint32_t* src, int pairs,
              const ColourChange& change) {
  const int step = I::Pixels() / 2;
  const uint64_t all = (uint64_t{1} << I::Pixels()) - 1;
  const auto constants = I::AlphaSetup();
  int i = 0;
  for (; i + step <= pairs; i += step) {
    const auto s = I::Load(src + 2 * i);
    const uint64_t clear = I::AlphaIs(s, 0);
    if (clear == all) {
      if (out != dst) I::Store(out + 2 * i, I::Load(dst + 2 * i));
    } else if (src[2 * (i + step) - 1] >= 0xFF000000 && I::AlphaIs(s, 255) == all) {
      I::Store(out + 2 * i, s);
    } else {
      I::Store(out + 2 * i, I::AlphaBlend(s, I::Load(dst + 2 * i), clear != 0, constants));
    }
  }
  ScalarKernels().blend[0][kAlpha](out + 2 * i, dst + 2 * i, src + 2 * i, pairs - i, change);
}

// The unchanged mode-2 kernel of a class: its own where it has one.
template <class I>
constexpr BlendRowFn AlphaKernel() {
  if constexpr (I::kHasAlphaBlend) {
    return &AlphaRow<I>;
  } else {
    return &BlendRow<I, false, kAlpha>;
  }
}

template <class I, Kernel K>
void FillRow(uint32_t* out, const uint32_t* dst, uint32_t colour, int pairs) {
  const int step = I::Pixels() / 2;
  const auto s = I::WidenLo(I::Splat32(colour));
  int i = 0;
  for (; i + step <= pairs; i += step) {
    if constexpr (K == kCopy) {
      I::Store(out + 2 * i, I::Splat32(colour));
    } else {
      const auto d = I::Load(dst + 2 * i);
      I::Store(out + 2 * i,
               I::Pack(Combine<I, K>(s, I::WidenLo(d)), Combine<I, K>(s, I::WidenHi(d))));
    }
  }
  ScalarKernels().fill[K](out + 2 * i, dst + 2 * i, colour, pairs - i);
}

// out := S + (((X − S) × w) >> 7) per lane, w = weight(widened S).
template <class I, class Weight>
void MixRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, Weight weight) {
  const int step = I::Pixels() / 2;
  for (int i = 0; i + step <= pairs; i += step) {
    const auto sv = I::Load(s + 2 * i), xv = I::Load(x + 2 * i);
    const auto sLo = I::WidenLo(sv), sHi = I::WidenHi(sv);
    I::Store(out + 2 * i, I::Pack(Towards<I>(sLo, I::WidenLo(xv), weight(sLo)),
                                  Towards<I>(sHi, I::WidenHi(xv), weight(sHi))));
  }
}

// The pairs a vector loop left for the reference.
template <class I>
int VectorPairs(int pairs) {
  return pairs - pairs % (I::Pixels() / 2);
}

// w = clamp(8 × (S_A − f), 0, 255) >> 1. Weights are function objects rather than
// lambdas so that they are compiled for the target too.
template <class I>
struct RuleWeight {
  int f;
  typename I::W operator()(typename I::W lanes) const {
    const auto scaled = I::template Slli<3>(I::Sub(I::BroadcastAlpha(lanes), I::Splat16(f)));
    return I::template Srli<1>(I::Min(I::Max(scaled, I::Splat16(0)), I::Splat16(255)));
  }
};

template <class I>
struct ConstantWeight {
  int w;
  typename I::W operator()(typename I::W) const { return I::Splat16(w); }
};

template <class I>
void RuleRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int threshold) {
  MixRow<I>(out, s, x, pairs, RuleWeight<I>{ClampInt(threshold, -32, 256)});
  const int done = VectorPairs<I>(pairs);
  ScalarKernels().rule(out + 2 * done, s + 2 * done, x + 2 * done, pairs - done, threshold);
}

template <class I>
void CrossFadeRow(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int k) {
  MixRow<I>(out, s, x, pairs, ConstantWeight<I>{ClampInt(k, 0, 127)});
  const int done = VectorPairs<I>(pairs);
  ScalarKernels().crossFade(out + 2 * done, s + 2 * done, x + 2 * done, pairs - done, k);
}

template <class I>
void Mix50Row(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs, int param) {
  const int step = I::Pixels() / 2;
  int i = 0;
  for (; i + step <= pairs; i += step) {
    I::Store(out + 2 * i,
             I::Add32(I::HalveBytes(I::Load(s + 2 * i)), I::HalveBytes(I::Load(x + 2 * i))));
  }
  ScalarKernels().mix50(out + 2 * i, s + 2 * i, x + 2 * i, pairs - i, param);
}

template <class I>
void ToSurface32(uint8_t* out, const uint32_t* src, int pairs) {
  const int step = I::Pixels() / 2;
  int i = 0;
  for (; i + step <= pairs; i += step) {
    I::StoreBytes(out + 8 * i, I::Or32(I::Load(src + 2 * i), I::Splat32(0xFF000000)));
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
      {{&BlendRow<I, false, kCopy>, AlphaKernel<I>(), &BlendRow<I, false, kScreen>,
        &BlendRow<I, false, kMultiply>, &BlendRow<I, false, kDifference>,
        &BlendRow<I, false, kLighten>, &BlendRow<I, false, kDarken>, &BlendRow<I, false, kAdd>},
       {&BlendRow<I, true, kCopy>, &BlendRow<I, true, kAlpha>, &BlendRow<I, true, kScreen>,
        &BlendRow<I, true, kMultiply>, &BlendRow<I, true, kDifference>,
        &BlendRow<I, true, kLighten>, &BlendRow<I, true, kDarken>, &BlendRow<I, true, kAdd>}},
      {&FillRow<I, kCopy>, &FillRow<I, kAlpha>, &FillRow<I, kScreen>, &FillRow<I, kMultiply>,
       &FillRow<I, kDifference>, &FillRow<I, kLighten>, &FillRow<I, kDarken>, &FillRow<I, kAdd>},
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

}  // namespace nax::blend::NAX_SIMD_NAMESPACE

#endif  // NAX_GRAPHICS_CORE_BLEND_SIMD_H_ toggle
