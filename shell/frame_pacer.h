// Paces the frame pump to the frame-rate limit: decides, on each call, whether a frame runs
// now and with how much elapsed time, and how long to sleep otherwise. A call that runs no
// frame tells the clock when the next one is due, so the headless clock jumps straight there.
#pragma once

#include <cstdint>

namespace nax {
namespace platform {
class Clock;
}

class FramePacer {
 public:
  explicit FramePacer(platform::Clock& clock);

  // Milliseconds between frames for a limit: 1000 div max(limit, 10).
  static uint32_t IntervalFor(int fpsLimit);

  // Runs the pacing part of a frame-pump call. Returns the frame's elapsed milliseconds
  // (clamped to 1...5000) when a frame runs now, or 0 when it does not; then it has slept
  // (never more than 97 ms, not at all when 4 ms or less remain). `unlimited` frames
  // (skip modes) have an interval of 0.
  uint32_t Pace(int fpsLimit, bool unlimited);

  uint64_t LastFrameTime() const { return lastFrameTime_; }
  uint64_t FrameStart() const { return frameStart_; }
  // Restarts the interval from now, so time spent opening a screen is not counted.
  void RestartInterval();
  // Sets the time stamp of the last frame (the debugger's stop state uses the tick count).
  void SetLastFrameTime(uint64_t time) { lastFrameTime_ = time; }

 private:
  platform::Clock& clock_;
  uint64_t lastFrameTime_ = 0;
  uint64_t frameStart_ = 0;
};

}  // namespace nax
