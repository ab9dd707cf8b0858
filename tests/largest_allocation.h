// The largest single heap block asked for while a piece of code runs, seen through the
// sanitizers' allocation hooks. A limit that refuses hostile input before allocating shows
// here as a small number whatever the input claims. Builds without the sanitizers have no
// hooks: the measure is then nothing and the caller skips.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace nax::testing {

inline std::atomic<size_t> largestAllocation{0};

inline void NoteAllocation(const volatile void*, size_t size) {
  size_t seen = largestAllocation.load(std::memory_order_relaxed);
  while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
  }
}

inline void IgnoreFree(const volatile void*) {}

template <typename Work>
std::optional<size_t> LargestAllocationDuring(Work&& work) {
  // The sanitizers keep at most five hooks for the life of the process: install one.
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(NoteAllocation, IgnoreFree) != 0;
  if (!hooked) return std::nullopt;
  largestAllocation = 0;
  work();
  return largestAllocation.load();
}

}  // namespace nax::testing
