/*
 * Tests `FramePacer` on a `VirtualClock`. `IntervalFor` turns a frame limit into milliseconds.
 * `Pace` returns the milliseconds since the last frame when a frame runs and 0 when none is due,
 * sleeping or idling by moving the virtual clock. The tests pin the frame spacing, the clamp after
 * a long stall, unlimited mode and the longest sleep.
 */
#include "shell/frame_pacer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace nax {
namespace {

TEST(FramePacer, IntervalFollowsTheLimit) {
  struct Row {
    int limit;
    uint32_t interval;
  };
  // 1000 / limit is truncated (60 → 16); limits under 10, zero and negative give 100, and 2000
  // gives 0.
  const Row rows[] = {{40, 25}, {60, 16},  {10, 100}, {9, 100},
                      {0, 100}, {-5, 100}, {1000, 1}, {2000, 0}};
  for (const Row& row : rows)
    EXPECT_EQ(FramePacer::IntervalFor(row.limit), row.interval) << row.limit;
}

TEST(FramePacer, HeadlessFramesAre26MsApartAt40) {
  platform::VirtualClock clock;
  FramePacer pacer(clock);
  std::vector<uint64_t> frameTimes;
  while (frameTimes.size() < 3) {
    // A nonzero result marks a frame. Frames land 1 ms after each 25 ms interval ends, since a
    // call exactly at its end runs none.
    if (pacer.Pace(40, false) != 0) frameTimes.push_back(clock.NowMs());
  }
  EXPECT_EQ(frameTimes, (std::vector<uint64_t>{26, 52, 78}));
}

TEST(FramePacer, ACallExactlyAtTheIntervalsEndRunsNoFrameAndDoesNotSleep) {
  platform::VirtualClock clock;
  FramePacer pacer(clock);
  clock.Advance(30);
  ASSERT_EQ(pacer.Pace(40, false), 30u);
  clock.Advance(25);  // now = lastFrameTime + interval
  EXPECT_EQ(pacer.Pace(40, false), 0u);
  EXPECT_EQ(clock.NowMs(), 56u);  // no sleep; the clock only moved to the next frame's time
}

TEST(FramePacer, ElapsedIsClampedAfterAStall) {
  platform::VirtualClock clock;
  FramePacer pacer(clock);
  clock.Advance(30);
  pacer.Pace(40, false);
  clock.Advance(60000);
  // 60000 ms since the last frame is reported as 5000.
  EXPECT_EQ(pacer.Pace(40, false), 5000u);
}

TEST(FramePacer, UnlimitedFramesAreOneMillisecondApart) {
  platform::VirtualClock clock;
  FramePacer pacer(clock);
  clock.Advance(5);
  // Unlimited: the first call reports 5 ms. A second call in the same millisecond runs no frame,
  // and the next frame comes 1 ms later.
  EXPECT_EQ(pacer.Pace(40, true), 5u);
  EXPECT_EQ(pacer.Pace(40, true), 0u);
  EXPECT_EQ(pacer.Pace(40, true), 1u);
}

TEST(FramePacer, SleepsAtMost97Ms) {
  platform::VirtualClock clock;
  FramePacer pacer(clock);
  clock.Advance(101);
  ASSERT_NE(pacer.Pace(1, false), 0u);  // interval 100
  uint64_t before = clock.NowMs();
  // 101 ms pass in all: a 97 ms sleep, then idling to the frame time.
  pacer.Pace(1, false);  // 100 remain: sleeps 97, then idles to the frame time
  EXPECT_EQ(clock.NowMs(), before + 101);
}

}  // namespace
}  // namespace nax
