// The SSE2 kernel table: four pixels (two pairs) per step, for x86-64 processors below
// Highway's lowest target (SSSE3). SSE2 is part of the x86-64 baseline, so this table
// needs no run-time check.
#include <emmintrin.h>

#include "graphics/core/blend.h"

#define NAX_SIMD_NAMESPACE sse2
#include "graphics/core/blend_simd.h"

namespace nax::blend {
namespace {

// SSE2 registers are untyped: packed pixels, widened lanes and pair masks share one type.
struct Sse2 {
  using P = __m128i;
  using W = __m128i;
  using M = __m128i;

  static int Pixels() { return 4; }
  static P Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const P*>(p)); }
  static void Store(uint32_t* p, P v) { _mm_storeu_si128(reinterpret_cast<P*>(p), v); }
  static void StoreBytes(uint8_t* p, P v) { _mm_storeu_si128(reinterpret_cast<P*>(p), v); }
  static P Splat32(uint32_t value) { return _mm_set1_epi32(int(value)); }
  static P Or32(P a, P b) { return _mm_or_si128(a, b); }
  static P Add32(P a, P b) { return _mm_add_epi32(a, b); }
  static P HalveBytes(P a) { return _mm_and_si128(_mm_srli_epi32(a, 1), Splat32(0x7F7F7F7F)); }

  static W Splat16(int value) { return _mm_set1_epi16(short(value)); }
  static W PixelLanes(const uint16_t (&l)[4]) {
    return _mm_setr_epi16(short(l[0]), short(l[1]), short(l[2]), short(l[3]), short(l[0]),
                          short(l[1]), short(l[2]), short(l[3]));
  }
  static W Add(W a, W b) { return _mm_add_epi16(a, b); }
  static W Sub(W a, W b) { return _mm_sub_epi16(a, b); }
  static W Mul(W a, W b) { return _mm_mullo_epi16(a, b); }
  static W Min(W a, W b) { return _mm_min_epi16(a, b); }
  static W Max(W a, W b) { return _mm_max_epi16(a, b); }
  template <int N>
  static W Srai(W a) {
    return _mm_srai_epi16(a, N);
  }
  template <int N>
  static W Srli(W a) {
    return _mm_srli_epi16(a, N);
  }
  template <int N>
  static W Slli(W a) {
    return _mm_slli_epi16(a, N);
  }
  static W WidenLo(P a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static W WidenHi(P a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static P Pack(W lo, W hi) { return _mm_packus_epi16(lo, hi); }
  static W BroadcastAlpha(W a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
  static W ClearAlpha(W a) { return _mm_and_si128(a, _mm_set1_epi64x(0x0000FFFFFFFFFFFF)); }

  // SSE2 has no 64-bit compare: pixels are tested alone and paired by a shuffle.
  static M TransparentPairs(P s) {
    M transparent = _mm_cmpeq_epi32(_mm_and_si128(s, Splat32(0xFF000000)), _mm_setzero_si128());
    return _mm_and_si128(transparent, _mm_shuffle_epi32(transparent, 0xB1));
  }
  static bool AllPairs(M m) { return _mm_movemask_epi8(m) == 0xFFFF; }
  static bool NoPairs(M m) { return _mm_movemask_epi8(m) == 0; }
  static P Select(M m, P yes, P no) {
    return _mm_or_si128(_mm_and_si128(m, yes), _mm_andnot_si128(m, no));
  }

  static constexpr bool kHasAlphaBlend = false;
};

}  // namespace

const Kernels* Sse2Kernels() {
  static const Kernels kernels = sse2::MakeKernels<Sse2>("sse2");
  return &kernels;
}

}  // namespace nax::blend
