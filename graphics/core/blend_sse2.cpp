// The SSE2 kernel table: four pixels (two pairs) per step. SSE2 is part of the x86-64
// baseline, so this table needs no run-time check.
#include <emmintrin.h>

#include "graphics/core/blend_simd.h"

namespace nax::blend {
namespace {

struct Sse2 {
  using V = __m128i;
  static constexpr int kPixels = 4;
  static constexpr uint32_t kAllBits = 0xFFFF;

  static V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static void StoreBytes(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Splat32(uint32_t value) { return _mm_set1_epi32(int(value)); }
  static V Splat16(uint16_t value) { return _mm_set1_epi16(short(value)); }
  static V Splat64(uint64_t value) { return _mm_set1_epi64x(int64_t(value)); }
  static V Lanes16(const uint16_t (&l)[4]) {
    return _mm_setr_epi16(short(l[0]), short(l[1]), short(l[2]), short(l[3]), short(l[0]),
                          short(l[1]), short(l[2]), short(l[3]));
  }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
  static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  template <int N> static V Srai16(V a) { return _mm_srai_epi16(a, N); }
  template <int N> static V Srli16(V a) { return _mm_srli_epi16(a, N); }
  template <int N> static V Slli16(V a) { return _mm_slli_epi16(a, N); }
  template <int N> static V Srli32(V a) { return _mm_srli_epi32(a, N); }
  static V WidenLo(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static V WidenHi(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static V Pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V BroadcastAlpha16(V a) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF);
  }
  static uint32_t MaskBits(V a) { return uint32_t(_mm_movemask_epi8(a)); }

  // SSE2 has no 64-bit compare: pixels are tested alone and paired by a shuffle.
  static V TransparentPairs(V s) {
    V transparent = _mm_cmpeq_epi32(_mm_and_si128(s, Splat32(0xFF000000)), Zero());
    return _mm_and_si128(transparent, _mm_shuffle_epi32(transparent, 0xB1));
  }
  static constexpr bool kHasAlphaBlend = false;
  static V AlphaBlend(V, V d) { return d; }
};

}  // namespace

const Kernels* Sse2Kernels() {
  static const Kernels kernels = simd::MakeKernels<Sse2>("sse2");
  return &kernels;
}

}  // namespace nax::blend
