// The engine's run-time random generator: x := x * 0x08088405 + 1 (mod 2^32), a draw below
// n being the high half of x * n. Seeded once at start-up (from the clock, or from the
// command line so a run repeats); the script's random command and the cache keys of
// in-memory images draw from it. The shared random table was first made with it.
#pragma once

#include <cstdint>

namespace nax {

class RuntimeRandom {
 public:
  explicit RuntimeRandom(uint32_t seed = 0) : state_(seed) {}

  void Seed(uint32_t seed) { state_ = seed; }

  // Steps the generator; 0 … n − 1 (0 for n = 0).
  uint32_t Below(uint32_t n) {
    state_ = state_ * 0x08088405u + 1u;
    return uint32_t((uint64_t(state_) * n) >> 32);
  }

 private:
  uint32_t state_;
};

}  // namespace nax
