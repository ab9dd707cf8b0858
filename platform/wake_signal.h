// A wake-up one thread gives another, with a time-out (the sound device's refill thread
// waits on one). A timed wait reads the machine's clock, so it lives in the platform layer.
#pragma once

#include <cstdint>
#include <semaphore>

namespace nax::platform {

class WakeSignal {
 public:
  // Wakes the waiter; wakes given while nobody waits count as one.
  void Signal();
  // True when woken within `ms`, false when the time ran out.
  bool WaitFor(uint32_t ms);

 private:
  std::binary_semaphore semaphore_{0};
};

}  // namespace nax::platform
