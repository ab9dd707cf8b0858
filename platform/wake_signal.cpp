/*
 * Signal releases a binary semaphore; WaitFor acquires it within the time-out.
 */
#include "platform/wake_signal.h"

#include <chrono>

namespace nax::platform {

void WakeSignal::Signal() { semaphore_.release(); }

bool WakeSignal::WaitFor(uint32_t ms) {
  return semaphore_.try_acquire_for(std::chrono::milliseconds(ms));
}

}  // namespace nax::platform
