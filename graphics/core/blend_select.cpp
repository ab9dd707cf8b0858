// Which kernel table the image operations use: the fastest this processor runs (Highway's
// best target, else SSE2 on x86-64, else the scalar reference), or the one a developer
// named at start-up.
#include "graphics/core/blend.h"

#include <algorithm>

namespace nax::blend {
namespace {

const Kernels*& Chosen() {
  static const Kernels* chosen = AvailableKernels().front();
  return chosen;
}

bool SameName(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

#if !defined(__x86_64__)
const Kernels* Sse2Kernels() { return nullptr; }
#endif

const std::vector<const Kernels*>& AvailableKernels() {
  static const std::vector<const Kernels*> tables = [] {
    std::vector<const Kernels*> found = HighwayKernels();
    if (const Kernels* sse2 = Sse2Kernels()) found.push_back(sse2);
    found.push_back(&ScalarKernels());
    return found;
  }();
  return tables;
}

const Kernels& ActiveKernels() { return *Chosen(); }

bool UseKernels(std::string_view name) {
  for (const Kernels* kernels : AvailableKernels()) {
    if (SameName(kernels->name, name)) {
      Chosen() = kernels;
      return true;
    }
  }
  return false;
}

}  // namespace nax::blend
