// The kernel tables of every instruction set Highway compiles for (SSSE3, SSE4, AVX2 and
// AVX-512 on x86-64; NEON and SVE on ARM): the kernels of blend_simd.h over Highway's
// operations, built once per target by re-including this file, and offered for the
// targets this processor runs. Highway's own fallback targets offer no table: the scalar
// reference takes their place.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "graphics/core/blend_highway.cpp"
#include <hwy/foreach_target.h>  // must come before highway.h
#include <hwy/highway.h>

#include <string>

#include "graphics/core/blend.h"

#ifndef NAX_SIMD_NAMESPACE
#define NAX_SIMD_NAMESPACE HWY_NAMESPACE
#endif

HWY_BEFORE_NAMESPACE();
#include "graphics/core/blend_simd.h"

namespace nax::blend::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128

#if HWY_ARCH_X86
// Highway offers neither a multiply-add of unsigned by signed bytes nor a saturating pack
// that keeps 128-bit blocks apart; the mode-2 blend below needs both, at each width, and
// a test of every pixel's alpha that ends in one bit per pixel.
#define NAX_BYTE_PAIR_OPS(VEC, PREFIX)                                               \
  HWY_INLINE hn::VEC<int16_t> MulAddBytes(hn::VEC<uint8_t> a, hn::VEC<int8_t> b) {   \
    return {PREFIX##_maddubs_epi16(a.raw, b.raw)};                                   \
  }                                                                                  \
  HWY_INLINE hn::VEC<uint8_t> PackBlocks(hn::VEC<int16_t> lo, hn::VEC<int16_t> hi) { \
    return {PREFIX##_packus_epi16(lo.raw, hi.raw)};                                  \
  }
NAX_BYTE_PAIR_OPS(Vec128, _mm)
HWY_INLINE uint64_t AlphaBits(hn::Vec128<uint32_t> s, uint8_t alpha) {
  return uint64_t(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi8(s.raw, _mm_set1_epi8(char(alpha))))));
}
#if HWY_TARGET <= HWY_AVX2
NAX_BYTE_PAIR_OPS(Vec256, _mm256)
HWY_INLINE uint64_t AlphaBits(hn::Vec256<uint32_t> s, uint8_t alpha) {
  return uint64_t(_mm256_movemask_ps(
      _mm256_castsi256_ps(_mm256_cmpeq_epi8(s.raw, _mm256_set1_epi8(char(alpha))))));
}
#endif
#if HWY_TARGET <= HWY_AVX3
NAX_BYTE_PAIR_OPS(Vec512, _mm512)
HWY_INLINE uint64_t AlphaBits(hn::Vec512<uint32_t> s, uint8_t alpha) {
  return _mm512_cmpeq_epi32_mask(_mm512_and_si512(s.raw, _mm512_set1_epi32(int(0xFF000000))),
                                 _mm512_set1_epi32(int(uint32_t(alpha) << 24)));
}
#endif
#undef NAX_BYTE_PAIR_OPS

// A value the compiler cannot see through, so cannot rebuild.
template <class V>
HWY_INLINE V Opaque(V v) {
  asm("" : "+v"(v.raw));
  return v;
}
#endif  // HWY_ARCH_X86

// Packed pixels as 32-bit lanes, widened channels as signed 16-bit lanes (four per
// pixel, so a pixel pair is one 64-bit lane before and after widening).
struct HighwayLanes {
  using DP = hn::ScalableTag<uint32_t>;
  using DW = hn::ScalableTag<int16_t>;
  using D8 = hn::Repartition<uint8_t, DP>;
  using DH = hn::Rebind<uint8_t, DW>;  // the bytes that widen to one DW vector
  using D64 = hn::Repartition<uint64_t, DP>;
  using P = hn::Vec<DP>;
  using W = hn::Vec<DW>;
  using M = hn::Mask<D64>;

  static int Pixels() { return int(hn::Lanes(DP())); }
  static P Load(const uint32_t* p) { return hn::LoadU(DP(), p); }
  static void Store(uint32_t* p, P v) { hn::StoreU(v, DP(), p); }
  static void StoreBytes(uint8_t* p, P v) { hn::StoreU(hn::BitCast(D8(), v), D8(), p); }
  static P Splat32(uint32_t value) { return hn::Set(DP(), value); }
  static P Or32(P a, P b) { return hn::Or(a, b); }
  static P Add32(P a, P b) { return hn::Add(a, b); }
  static P HalveBytes(P a) { return hn::And(hn::ShiftRight<1>(a), Splat32(0x7F7F7F7F)); }

  static W Splat16(int value) { return hn::Set(DW(), int16_t(value)); }
  static W PixelLanes(const uint16_t (&l)[4]) {
    const uint64_t word =
        uint64_t(l[0]) | uint64_t(l[1]) << 16 | uint64_t(l[2]) << 32 | uint64_t(l[3]) << 48;
    return hn::BitCast(DW(), hn::Set(D64(), word));
  }
  static W Add(W a, W b) { return hn::Add(a, b); }
  static W Sub(W a, W b) { return hn::Sub(a, b); }
  static W Mul(W a, W b) { return hn::Mul(a, b); }
  static W Min(W a, W b) { return hn::Min(a, b); }
  static W Max(W a, W b) { return hn::Max(a, b); }
  template <int N>
  static W Srai(W a) {
    return hn::ShiftRight<N>(a);
  }
  template <int N>
  static W Srli(W a) {
    const hn::RebindToUnsigned<DW> du;
    return hn::BitCast(DW(), hn::ShiftRight<N>(hn::BitCast(du, a)));
  }
  template <int N>
  static W Slli(W a) {
    return hn::ShiftLeft<N>(a);
  }
  static W WidenLo(P a) { return hn::PromoteTo(DW(), hn::LowerHalf(DH(), hn::BitCast(D8(), a))); }
  static W WidenHi(P a) { return hn::PromoteTo(DW(), hn::UpperHalf(DH(), hn::BitCast(D8(), a))); }
  static P Pack(W lo, W hi) {
    return hn::BitCast(DP(), hn::Combine(D8(), hn::DemoteTo(DH(), hi), hn::DemoteTo(DH(), lo)));
  }
  static W BroadcastAlpha(W a) {
    const D64 d64;
    const auto alpha = hn::ShiftRight<48>(hn::BitCast(d64, a));
    const auto twice = hn::Or(alpha, hn::ShiftLeft<16>(alpha));
    return hn::BitCast(DW(), hn::Or(twice, hn::ShiftLeft<32>(twice)));
  }
  static W ClearAlpha(W a) {
    return hn::And(a, hn::BitCast(DW(), hn::Set(D64(), 0x0000FFFFFFFFFFFFull)));
  }

  static M TransparentPairs(P s) {
    const D64 d64;
    return hn::Eq(hn::And(hn::BitCast(d64, s), hn::Set(d64, 0xFF000000FF000000ull)), hn::Zero(d64));
  }
  static bool AllPairs(M m) { return hn::AllTrue(D64(), m); }
  static bool NoPairs(M m) { return hn::AllFalse(D64(), m); }
  static P Select(M m, P yes, P no) {
    const D64 d64;
    return hn::BitCast(DP(), hn::IfThenElse(m, hn::BitCast(d64, yes), hn::BitCast(d64, no)));
  }

#if HWY_ARCH_X86
  static constexpr bool kHasAlphaBlend = true;
  // One bit per pixel, in pixel order, for the pixels whose alpha is `alpha`.
  static uint64_t AlphaIs(P s, uint8_t alpha) { return AlphaBits(s, alpha); }

  // The constants of AlphaBlend, made once per row and hidden from the compiler: GCC
  // otherwise rebuilds broadcast constants from general registers in every pass of the
  // loop (two or three instructions each) rather than keeping them in vector registers.
  struct AlphaConstants {
    hn::Vec<hn::Repartition<int16_t, DP>> factors, divide;
    hn::Vec<hn::Repartition<int32_t, DP>> base;
    hn::Vec<hn::Repartition<int8_t, DP>> spreadLo, spreadHi;
  };
  static AlphaConstants AlphaSetup() {
    const D8 d8;
    const hn::Repartition<int8_t, DP> di8;
    const hn::Repartition<int16_t, DP> di16;
    alignas(16) static constexpr uint8_t kSpreadLo[16] = {0, 1, 0, 1, 0, 1, 0, 1,
                                                          4, 5, 4, 5, 4, 5, 4, 5};
    alignas(16) static constexpr uint8_t kSpreadHi[16] = {8,  9,  8,  9,  8,  9,  8,  9,
                                                          12, 13, 12, 13, 12, 13, 12, 13};
    return {Opaque(hn::BitCast(di16, Splat32(0x010000FF))), Opaque(hn::Set(di16, -512)),
            Opaque(hn::BitCast(hn::Repartition<int32_t, DP>(), Splat32(0x81FF))),
            Opaque(hn::BitCast(di8, hn::LoadDup128(d8, kSpreadLo))),
            Opaque(hn::BitCast(di8, hn::LoadDup128(d8, kSpreadHi)))};
  }

  // Mode 2 as S + (((D − S) × k) >> 7) = ((128 − k) × S + k × D) >> 7 with
  // k = 127 − (A >> 1): one multiply-add of interleaved (S, D) bytes with the negated
  // weights −(128 − k), −k per lane, which fit signed bytes where 128 itself would not.
  // The high half of the product with −512 is the floor of the sum over 128. A pair whose
  // two alphas are 0 gets the weights (0, −128), which keep D; `clearPairs` says whether
  // there can be one.
  static P AlphaBlend(P s, P d, bool clearPairs, const AlphaConstants& c) {
    const D8 d8;
    const hn::Repartition<int16_t, DP> di16;
    const hn::Repartition<int32_t, DP> di32;
    // The weight bytes of a pixel, in the low word of its lane: 0x81FF + 255 × (A >> 1),
    // from a multiply-add of the words (A >> 1, 0) and (255, 256). A clear pair takes the
    // words (−1, −1) instead, for 0x81FF − 511 = 0x8000.
    auto half = hn::ShiftRight<25>(s);
    if (clearPairs)
      half = hn::Or(half, hn::BitCast(DP(), hn::VecFromMask(D64(), TransparentPairs(s))));
    auto unused = hn::Zero(di32);
    const auto weights = hn::BitCast(
        hn::Repartition<int8_t, DP>(),
        hn::ReorderWidenMulAccumulate(di32, hn::BitCast(di16, half), c.factors, c.base, unused));
    const auto bytesS = hn::BitCast(d8, s), bytesD = hn::BitCast(d8, d);
    const auto lo = hn::MulHigh(MulAddBytes(hn::InterleaveLower(d8, bytesS, bytesD),
                                            hn::TableLookupBytes(weights, c.spreadLo)),
                                c.divide);
    const auto hi = hn::MulHigh(MulAddBytes(hn::InterleaveUpper(d8, bytesS, bytesD),
                                            hn::TableLookupBytes(weights, c.spreadHi)),
                                c.divide);
    return hn::BitCast(DP(), PackBlocks(lo, hi));
  }
#else
  static constexpr bool kHasAlphaBlend = false;
#endif
};

// A vector of samples per step. While the step is at most one pixel the samples come
// from one window of neighbouring source pixels and a permutation picks them (gathers
// are slow on some processors); larger steps gather.
void SampleColumns(uint32_t* out, const uint32_t* row, int rowLength, int count, uint32_t u,
                   uint32_t du) {
  const HighwayLanes::DP d;
  const hn::RebindToSigned<HighwayLanes::DP> di;
  const int n = HighwayLanes::Pixels();
  auto position = hn::Add(hn::Set(d, u), hn::Mul(hn::Iota(d, 0), hn::Set(d, du)));
  const auto advance = hn::Set(d, du * uint32_t(n));
  int i = 0;
  for (; i + n <= count; i += n) {
    const auto index = hn::ShiftRight<12>(position);
    const auto first = hn::GetLane(index);
    if (du <= 4096 && int(first) + n <= rowLength) {
      const auto window = hn::LoadU(d, row + first);
      const auto offsets = hn::IndicesFromVec(d, hn::Sub(index, hn::Set(d, first)));
      hn::StoreU(hn::TableLookupLanes(window, offsets), d, out + i);
    } else {
      hn::StoreU(hn::GatherIndex(d, row, hn::BitCast(di, index)), d, out + i);
    }
    position = hn::Add(position, advance);
  }
  ScalarKernels().sampleColumns(out + i, row, rowLength, count - i, u + uint32_t(i) * du, du);
}

const Kernels* TargetKernels() {
  static const std::string name = [] {
    std::string lower = hwy::TargetName(HWY_TARGET);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
  }();
  static const Kernels kernels = [] {
    Kernels table = MakeKernels<HighwayLanes>(name.c_str());
    table.sampleColumns = &SampleColumns;
    return table;
  }();
  return &kernels;
}

#else

const Kernels* TargetKernels() { return nullptr; }

#endif  // HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128

}  // namespace nax::blend::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace nax::blend {

HWY_EXPORT(TargetKernels);

// Each target is made the only supported one in turn so that dispatch reaches its table.
std::vector<const Kernels*> HighwayKernels() {
  std::vector<const Kernels*> tables;
  for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    if (const Kernels* kernels = HWY_DYNAMIC_DISPATCH(TargetKernels)()) tables.push_back(kernels);
  }
  hwy::SetSupportedTargetsForTest(0);
  return tables;
}

}  // namespace nax::blend
#endif  // HWY_ONCE
