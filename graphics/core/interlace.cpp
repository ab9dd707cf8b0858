/*
 * Holds the interlace switch and the row parity as process-wide atomics. Relaxed ordering keeps
 * each value consistent on its own but orders no other memory.
 */
#include "graphics/core/interlace.h"

#include <atomic>

namespace nax {
namespace {

std::atomic<bool> interlaceMode{false};
std::atomic<int> interlaceParity{0};

}  // namespace

void SetInterlaceMode(bool on) { interlaceMode.store(on, std::memory_order_relaxed); }
bool InterlaceMode() { return interlaceMode.load(std::memory_order_relaxed); }
int InterlaceParity() { return interlaceParity.load(std::memory_order_relaxed); }
// The atomic XOR flips the parity between 0 and 1 in a single step.
void ToggleInterlaceParity() { interlaceParity.fetch_xor(1, std::memory_order_relaxed); }

}  // namespace nax
