#include "graphics/core/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace nax::blend {
namespace {

// Every table this processor runs besides the reference: each Highway target and SSE2.
std::vector<const Kernels*> VectorTables() {
  std::vector<const Kernels*> tables = AvailableKernels();
  tables.pop_back();
  return tables;
}

std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count) {
  std::vector<uint32_t> pixels(count);
  for (uint32_t& pixel : pixels) pixel = random();
  // Some transparent pairs and some lone transparent pixels.
  for (size_t i = 0; i + 1 < count; i += 7) pixels[i] &= 0xFFFFFF;
  for (size_t i = 0; i + 1 < count; i += 10) pixels[i + 1] &= 0xFFFFFF;
  return pixels;
}

TEST(BlendKernels, ReferenceFollowsTheModeArithmetic) {
  const Kernels& scalar = ScalarKernels();
  ColourChange none{};
  // White at alpha 128 over opaque black: k = 63, colour 255 − 126, alpha 128 + 62.
  uint32_t src[2] = {0x80FFFFFF, 0x80FFFFFF}, dst[2] = {0xFF000000, 0xFF000000};
  scalar.blend[0][kAlpha](dst, dst, src, 1, none);
  EXPECT_EQ(dst[0], 0xBE818181u);
  // A transparent pixel beside a visible one still moves the destination by 1/128.
  uint32_t lone[2] = {0x00000000, 0xFF000000}, white[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  scalar.blend[0][kAlpha](white, white, lone, 1, none);
  EXPECT_EQ(white[0], 0xFDFDFDFDu);
  // Screen and add scale the source by its alpha; lighten keeps the larger lane.
  uint32_t d[2] = {0xFF404040, 0xFF404040}, s[2] = {0xFF808080, 0xFF808080};
  scalar.blend[0][kScreen](d, d, s, 1, none);
  EXPECT_EQ(d[0], 0xFFA0A0A0u);  // 127 + 64 − 31 in each colour lane, alpha clamped
}

TEST(BlendKernels, TransparentPairsKeepTheDestinationInEveryMode) {
  const uint32_t src[4] = {0x00FFFFFF, 0x00123456, 0x00000000, 0x00ABCDEF};
  ColourChange change{};
  ASSERT_TRUE(MakeColourChange(0x102030, 0x80FF00FF, change));
  std::vector<const Kernels*> tables = VectorTables();
  tables.push_back(&ScalarKernels());
  for (const Kernels* kernels : tables) {
    for (int changed = 0; changed < 2; ++changed) {
      for (int kernel = 0; kernel < kKernelCount; ++kernel) {
        uint32_t dst[16] = {};
        for (int i = 0; i < 16; ++i) dst[i] = 0x11223344u * uint32_t(i + 1);
        uint32_t source[16];
        for (int i = 0; i < 16; ++i) source[i] = src[i % 4];
        const std::vector<uint32_t> before(dst, dst + 16);
        kernels->blend[changed][kernel](dst, dst, source, 8, change);
        EXPECT_EQ(std::vector<uint32_t>(dst, dst + 16), before)
            << kernels->name << " kernel " << kernel << " changed " << changed;
      }
    }
  }
}

// Every (source lane, source alpha, destination lane) triple: the destination's blue,
// green and red lanes take three consecutive values per round, and its alpha runs
// through all values in every round. Each pair's second pixel has its alpha flipped by
// 0x80 so that no pair is skipped.
TEST(BlendKernels, VectorBlendsMatchTheReferenceForEveryChannelCombination) {
  constexpr int kPixels = 65536;
  std::vector<uint32_t> src(kPixels), expected(kPixels), actual(kPixels), dst(kPixels);
  for (int p = 0; p < kPixels; ++p) {
    const uint32_t alpha = uint32_t(p >> 8) ^ (p & 1 ? 0x80 : 0), lane = uint32_t(p & 0xFF);
    src[p] = alpha << 24 | lane * 0x010101;
  }
  const ColourChange none{};
  const auto tables = VectorTables();
  for (int kernel = 0; kernel < kKernelCount; ++kernel) {
    for (uint32_t d = 0; d < 256; d += 3) {
      for (int p = 0; p < kPixels; ++p) {
        dst[p] = uint32_t(p & 0xFF) << 24 | ((d + 2) & 0xFF) << 16 | ((d + 1) & 0xFF) << 8 | d;
      }
      ScalarKernels().blend[0][kernel](expected.data(), dst.data(), src.data(), kPixels / 2, none);
      for (const Kernels* kernels : tables) {
        kernels->blend[0][kernel](actual.data(), dst.data(), src.data(), kPixels / 2, none);
        ASSERT_EQ(actual, expected) << kernels->name << " kernel " << kernel << " dest " << d;
      }
    }
  }
}

TEST(BlendKernels, VectorKernelsMatchTheReferenceOnRandomRows) {
  std::mt19937 random(20240601);
  constexpr int kPairs = 67;  // not a multiple of any vector width: tails are covered
  for (const Kernels* kernels : VectorTables()) {
    const Kernels& scalar = ScalarKernels();
    for (int round = 0; round < 200; ++round) {
      const auto src = RandomPixels(random, 2 * kPairs), dst = RandomPixels(random, 2 * kPairs);
      std::vector<uint32_t> expected(2 * kPairs), actual(2 * kPairs);
      ColourChange change{};
      const uint32_t add = random() % 3 == 0 ? 0 : random();
      const uint32_t mul = random() % 3 == 0 ? 0xFFFFFFFF : random();
      MakeColourChange(add, mul, change);
      const uint32_t colour = random();
      for (int kernel = 0; kernel < kKernelCount; ++kernel) {
        scalar.blend[1][kernel](expected.data(), dst.data(), src.data(), kPairs, change);
        kernels->blend[1][kernel](actual.data(), dst.data(), src.data(), kPairs, change);
        ASSERT_EQ(actual, expected) << kernels->name << " changed kernel " << kernel;
        scalar.fill[kernel](expected.data(), dst.data(), colour, kPairs);
        kernels->fill[kernel](actual.data(), dst.data(), colour, kPairs);
        ASSERT_EQ(actual, expected) << kernels->name << " fill kernel " << kernel;
      }
      const int threshold = int(random() % 400) - 80, weight = int(random() % 140) - 6;
      scalar.rule(expected.data(), src.data(), dst.data(), kPairs, threshold);
      kernels->rule(actual.data(), src.data(), dst.data(), kPairs, threshold);
      ASSERT_EQ(actual, expected) << kernels->name << " rule " << threshold;
      scalar.crossFade(expected.data(), src.data(), dst.data(), kPairs, weight);
      kernels->crossFade(actual.data(), src.data(), dst.data(), kPairs, weight);
      ASSERT_EQ(actual, expected) << kernels->name << " cross-fade " << weight;
      scalar.mix50(expected.data(), src.data(), dst.data(), kPairs, 0);
      kernels->mix50(actual.data(), src.data(), dst.data(), kPairs, 0);
      ASSERT_EQ(actual, expected) << kernels->name << " mix50";
      // Steps below and above one pixel; the samples stay within the row.
      const uint32_t u = random() % 4096, du = random() % 8192, count = 2 * kPairs / 2 - 1;
      scalar.sampleColumns(expected.data(), src.data(), 2 * kPairs, int(count), u, du);
      kernels->sampleColumns(actual.data(), src.data(), 2 * kPairs, int(count), u, du);
      ASSERT_EQ(actual, expected) << kernels->name << " samples";
      scalar.toSurface32(reinterpret_cast<uint8_t*>(expected.data()), src.data(), kPairs);
      kernels->toSurface32(reinterpret_cast<uint8_t*>(actual.data()), src.data(), kPairs);
      ASSERT_EQ(actual, expected) << kernels->name << " surface";
    }
  }
}

// A layer row as sprites make them: runs of transparent, opaque and partly transparent
// pixels of every length, so that vectors are wholly one kind or mix them, lone
// transparent pixels and transparent pairs included.
std::vector<uint32_t> RowOfRuns(std::mt19937& random, size_t count) {
  std::vector<uint32_t> pixels(count);
  for (size_t i = 0; i < count;) {
    const size_t run = std::min<size_t>(count - i, 1 + random() % 40);
    const uint32_t kind = random() % 3;
    for (size_t j = i; j < i + run; ++j) {
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
      pixels[j] = alpha << 24 | (random() & 0xFFFFFF);
    }
    i += run;
  }
  return pixels;
}

TEST(BlendKernels, UnchangedKernelsMatchTheReferenceOnRowsOfRuns) {
  std::mt19937 random(20240602);
  constexpr int kPairs = 301;
  const ColourChange none{};
  for (int round = 0; round < 100; ++round) {
    const auto src = RowOfRuns(random, 2 * kPairs), dst = RowOfRuns(random, 2 * kPairs);
    for (int kernel = 0; kernel < kKernelCount; ++kernel) {
      std::vector<uint32_t> expected(2 * kPairs);
      ScalarKernels().blend[0][kernel](expected.data(), dst.data(), src.data(), kPairs, none);
      for (const Kernels* kernels : VectorTables()) {
        std::vector<uint32_t> apart(2 * kPairs), inPlace = dst;
        kernels->blend[0][kernel](apart.data(), dst.data(), src.data(), kPairs, none);
        kernels->blend[0][kernel](inPlace.data(), inPlace.data(), src.data(), kPairs, none);
        ASSERT_EQ(apart, expected) << kernels->name << " kernel " << kernel;
        ASSERT_EQ(inPlace, expected) << kernels->name << " kernel " << kernel << " in place";
      }
    }
  }
}

TEST(BlendKernels, TablesAreOfferedFastestFirstAndCanBeForcedByName) {
  const auto& tables = AvailableKernels();
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables.back(), &ScalarKernels());
  EXPECT_EQ(&ActiveKernels(), tables.front());
#if defined(__x86_64__)
  // Highway's lowest x86 target must be there whenever the processor has it, or the
  // build has lost its run-time dispatch.
  auto named = [&](std::string_view name) {
    return std::ranges::any_of(tables, [&](const Kernels* k) { return k->name == name; });
  };
  EXPECT_TRUE(named("sse2"));
  if (__builtin_cpu_supports("ssse3")) EXPECT_TRUE(named("ssse3"));
  if (__builtin_cpu_supports("avx2")) EXPECT_TRUE(named("avx2"));
#endif
  EXPECT_TRUE(UseKernels("SCALAR"));
  EXPECT_EQ(&ActiveKernels(), &ScalarKernels());
  EXPECT_FALSE(UseKernels("mmx"));
  EXPECT_EQ(&ActiveKernels(), &ScalarKernels());
  EXPECT_TRUE(UseKernels(tables.front()->name));
  EXPECT_EQ(&ActiveKernels(), tables.front());
}

TEST(BlendKernels, ColourChangeIsANoOpOnlyForAddZeroAndFullMultiply) {
  ColourChange change{};
  EXPECT_FALSE(MakeColourChange(0xFF000000, 0xFFFFFFFF, change));  // add's alpha is unused
  EXPECT_TRUE(MakeColourChange(0, 0xFEFFFFFF, change));
  EXPECT_EQ(change.mul[3], 254);
  EXPECT_TRUE(MakeColourChange(0x000001, 0xFFFFFFFF, change));
  EXPECT_EQ(change.mul[0], 256);  // add only: lanes are not multiplied
  EXPECT_EQ(change.add[3], 0);
}

}  // namespace
}  // namespace nax::blend
