// Chooses the kernel table once per run: AVX2 where the processor has it, else SSE2 on
// x86-64, else the scalar reference.
#include "graphics/core/blend.h"

namespace nax::blend {

#if !defined(__x86_64__)
const Kernels* Sse2Kernels() { return nullptr; }
const Kernels* Avx2Kernels() { return nullptr; }
#endif

const Kernels& ActiveKernels() {
  static const Kernels& kernels = []() -> const Kernels& {
    if (const Kernels* avx2 = Avx2Kernels()) return *avx2;
    if (const Kernels* sse2 = Sse2Kernels()) return *sse2;
    return ScalarKernels();
  }();
  return kernels;
}

}  // namespace nax::blend
