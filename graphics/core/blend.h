// The pixel kernels behind every hot operation of the image buffer, as a table of row
// functions. The scalar table is the reference; one vector table per instruction set
// gives the same bits faster, and the fastest this processor runs is used unless a
// developer names another. Rows are processed in pairs of pixels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nax::blend {

// The per-lane combination of a drawing mode (see CombineLane in blend_scalar.cpp).
enum Kernel : int {
  kCopy,
  kAlpha,
  kScreen,
  kMultiply,
  kDifference,
  kLighten,
  kDarken,
  kAdd,
  kKernelCount
};

// Modes 2..8 have kernels of their own; 0, 1 and 9 and above copy.
constexpr Kernel KernelForMode(int mode) {
  return mode >= 2 && mode <= 8 ? Kernel(mode - 1) : kCopy;
}

// The change applied to each source pixel before the kernel, per lane in memory order
// B, G, R, A: S := min(255, ((S × mul) >> 8) + add). A multiplier of 256 keeps the lane.
struct ColourChange {
  uint16_t mul[4];
  uint16_t add[4];
};

// From an add colour (RGB used), the effective multiply word (alpha in the top byte)
// and the rule that add 0 with multiply 0xFFFFFFFF changes nothing. False when it is
// such a no-op.
bool MakeColourChange(uint32_t add, uint32_t multiplyWord, ColourChange& change);

// out := kernel(changed source, dst) for `pairs` pixel pairs; a pair whose two source
// alphas are 0 keeps dst. `change` is used only by the changed variants.
using BlendRowFn = void (*)(uint32_t* out, const uint32_t* dst, const uint32_t* src, int pairs,
                            const ColourChange& change);
// out := kernel(colour, dst) for every pixel of `pairs` pairs; no skip, no change.
using FillRowFn = void (*)(uint32_t* out, const uint32_t* dst, uint32_t colour, int pairs);
// Two-input mixes: out := S + (((X − S) × w) >> 7) with a weight from `param`.
using MixRowFn = void (*)(uint32_t* out, const uint32_t* s, const uint32_t* x, int pairs,
                          int param);
// Nearest-neighbour sampling of a scaled row: out[i] := row[(u + i × du) >> 12] for
// i < count; the caller keeps every index below rowLength.
using SampleRowFn = void (*)(uint32_t* out, const uint32_t* row, int rowLength, int count,
                             uint32_t u, uint32_t du);
// Conversion of pixels into display surface memory; `count` is in the kernel's unit.
using SurfaceRowFn = void (*)(uint8_t* out, const uint32_t* src, int count);

struct Kernels {
  const char* name;
  BlendRowFn blend[2][kKernelCount];  // [0] unchanged source, [1] with ColourChange
  FillRowFn fill[kKernelCount];
  // w = clamp(8 × (S_A − param), 0, 255) >> 1, param a threshold in −32..256.
  MixRowFn rule;
  // w = param, a constant 0..127.
  MixRowFn crossFade;
  // out := ⌊S/2⌋ + ⌊X/2⌋ per byte; param unused.
  MixRowFn mix50;
  SampleRowFn sampleColumns;
  SurfaceRowFn toSurface32;   // count in pairs; alpha forced to 255
  SurfaceRowFn toSurface24;   // count in pixels; bytes B, G, R
  SurfaceRowFn toSurface565;  // count in groups of four pixels
  SurfaceRowFn toSurface555;  // count in groups of four pixels
};

// The plain reference, present on every processor.
const Kernels& ScalarKernels();
// Highway's tables for the targets this processor runs, fastest first.
std::vector<const Kernels*> HighwayKernels();
// The SSE2 table for x86-64 processors below Highway's lowest target; nullptr elsewhere.
const Kernels* Sse2Kernels();

// Every table this processor runs, fastest first; the scalar reference is last.
const std::vector<const Kernels*>& AvailableKernels();
// The table in use: the fastest, unless UseKernels chose another.
const Kernels& ActiveKernels();
// Makes the table of that name ("scalar", "sse2", "avx2" ..., any case) the one in use.
// False, changing nothing, when this processor runs no table of that name.
bool UseKernels(std::string_view name);

}  // namespace nax::blend
