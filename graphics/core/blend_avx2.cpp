// The AVX2 kernel table: eight pixels (four pairs) per step. This file alone is built
// with AVX2 enabled; the table is offered only when the processor reports AVX2.
#include <immintrin.h>

#include "graphics/core/blend_simd.h"

namespace nax::blend {
namespace {

// Unpacking and packing work within each 128-bit half, so widened lanes hold pixels
// 0, 1, 4, 5 and 2, 3, 6, 7; packing restores the order, and pairs never straddle halves.
struct Avx2 {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static constexpr uint32_t kAllBits = 0xFFFFFFFF;

  static V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static void StoreBytes(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Splat32(uint32_t value) { return _mm256_set1_epi32(int(value)); }
  static V Splat16(uint16_t value) { return _mm256_set1_epi16(short(value)); }
  static V Splat64(uint64_t value) { return _mm256_set1_epi64x(int64_t(value)); }
  static V Lanes16(const uint16_t (&l)[4]) {
    uint64_t word = uint64_t(l[0]) | uint64_t(l[1]) << 16 | uint64_t(l[2]) << 32 |
                    uint64_t(l[3]) << 48;
    return Splat64(word);
  }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
  static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  template <int N> static V Srai16(V a) { return _mm256_srai_epi16(a, N); }
  template <int N> static V Srli16(V a) { return _mm256_srli_epi16(a, N); }
  template <int N> static V Slli16(V a) { return _mm256_slli_epi16(a, N); }
  template <int N> static V Srli32(V a) { return _mm256_srli_epi32(a, N); }
  static V WidenLo(V a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static V WidenHi(V a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static V Pack16(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
  static V BroadcastAlpha16(V a) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF);
  }
  static uint32_t MaskBits(V a) { return uint32_t(_mm256_movemask_epi8(a)); }

  static V TransparentPairs(V s) {
    return _mm256_cmpeq_epi64(_mm256_and_si256(s, Splat64(0xFF000000FF000000ull)), Zero());
  }

  // Mode 2 as S + (((D − S) × k) >> 7) = ((128 − k) × S + k × D) >> 7: one multiply-add of
  // interleaved (S, D) bytes with the weights (128 − k, k) per lane. The bytes are taken
  // as signed (x − 128) so that the weights can be the unsigned operand; the sum then
  // lies in −16384..16256 and the bias is removed after packing.
  static constexpr bool kHasAlphaBlend = true;
  static V AlphaBlend(V s, V d) {
    const V half = _mm256_srli_epi32(s, 25);  // A >> 1 in the low word of each pixel
    // (128 − k) + (k << 8) = 0x7F01 − 255 × (A >> 1) with k = 127 − (A >> 1); the word
    // 0xFF01 is −255 to the signed multiply-add.
    const V weights = _mm256_add_epi32(_mm256_madd_epi16(half, Splat32(0xFF01)), Splat32(0x7F01));
    const V spreadLo = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,
                                        0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    const V spreadHi = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13,
                                        8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    const V bias = Splat32(0x80808080);
    const V signedS = _mm256_xor_si256(s, bias), signedD = _mm256_xor_si256(d, bias);
    auto blend = [&](V pairs, V spread) {
      return _mm256_srai_epi16(
          _mm256_maddubs_epi16(_mm256_shuffle_epi8(weights, spread), pairs), 7);
    };
    const V lo = blend(_mm256_unpacklo_epi8(signedS, signedD), spreadLo);
    const V hi = blend(_mm256_unpackhi_epi8(signedS, signedD), spreadHi);
    return _mm256_xor_si256(_mm256_packs_epi16(lo, hi), bias);
  }
};

// Eight samples per step. When the step is at most one pixel the eight come from eight
// neighbouring source pixels and one permutation picks them (gathers are slow on some
// processors); larger steps gather.
void SampleColumns(uint32_t* out, const uint32_t* row, int rowLength, int count, uint32_t u,
                   uint32_t du) {
  const __m256i step = _mm256_set1_epi32(int(du * 8));
  __m256i position = _mm256_add_epi32(
      _mm256_set1_epi32(int(u)),
      _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(int(du))));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i index = _mm256_srli_epi32(position, 12);
    const int first = _mm256_cvtsi256_si32(index);
    __m256i samples;
    if (du <= 4096 && first + 8 <= rowLength) {
      const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
      samples = _mm256_permutevar8x32_epi32(window,
                                            _mm256_sub_epi32(index, _mm256_set1_epi32(first)));
    } else {
      samples = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), index, 4);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), samples);
    position = _mm256_add_epi32(position, step);
  }
  ScalarKernels().sampleColumns(out + i, row, rowLength, count - i, u + uint32_t(i) * du, du);
}

}  // namespace

const Kernels* Avx2Kernels() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  static const Kernels kernels = [] {
    Kernels table = simd::MakeKernels<Avx2>("avx2");
    table.sampleColumns = &SampleColumns;
    return table;
  }();
  return &kernels;
}

}  // namespace nax::blend
