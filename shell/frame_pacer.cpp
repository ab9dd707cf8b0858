/*
 * Decides when a frame may run from the platform clock. Pace compares now with the last frame time
 * plus the interval, and sleeps and idles if the frame is not yet due. Otherwise it starts a frame
 * and stores now as both the last frame time and the frame start.
 */
#include "shell/frame_pacer.h"

#include <algorithm>

#include "platform/clock.h"

namespace nax {
namespace {

constexpr int64_t kLongestWait = 100;
constexpr int64_t kSleepSlack = 3;
constexpr int64_t kShortestSleep = 4;
constexpr uint64_t kLongestElapsed = 5000;

}  // namespace

FramePacer::FramePacer(platform::Clock& clock) : clock_(clock) {}

// A limit below 10 counts as 10, so 5 gives 100 ms and 40 gives 25 ms.
uint32_t FramePacer::IntervalFor(int fpsLimit) { return 1000 / uint32_t(std::max(fpsLimit, 10)); }

uint32_t FramePacer::Pace(int fpsLimit, bool unlimited) {
  const uint64_t now = clock_.NowMs();
  const uint64_t interval = unlimited ? 0 : IntervalFor(fpsLimit);
  const int64_t remaining = int64_t(lastFrameTime_ + interval) - int64_t(now);
  if (remaining >= 0) {
    const int64_t wait = std::min(remaining, kLongestWait);
    if (wait > kShortestSleep) clock_.Sleep(uint32_t(wait - kSleepSlack));
    // Idling to one past the due time makes remaining -1 at the next call if the clock reached it,
    // so that call runs the frame.
    clock_.IdleUntil(lastFrameTime_ + interval + 1);
    return 0;
  }
  const uint64_t elapsed = std::clamp<uint64_t>(now - lastFrameTime_, 1, kLongestElapsed);
  lastFrameTime_ = now;
  frameStart_ = now;
  return uint32_t(elapsed);
}

void FramePacer::RestartInterval() { lastFrameTime_ = clock_.NowMs(); }

}  // namespace nax
