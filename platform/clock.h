// Milliseconds for the frame pump and everything it times. The real clock is monotonic;
// the virtual clock of headless runs moves only when asked, so a run with the same input
// gives the same frames.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nax::platform {

// A local date and time as the calendar shows it.
struct CalendarTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days since 30 December 1899 with the time of day as the fraction, as save files keep it.
double DaysSince1899(const CalendarTime& time);
// The calendar time of such a day count, to the millisecond.
CalendarTime CalendarFromDays(double days);

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds; serves both timeGetTime and GetTickCount.
  virtual uint64_t NowMs() const = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Called by the frame pump when a call ran no frame, with the first time at which the
  // next frame runs. A real clock lets real time pass; the virtual clock jumps there.
  virtual void IdleUntil(uint64_t ms) = 0;
  // A seed for the engine's run-time random numbers: from the time of day on a real clock,
  // so every session differs; fixed on the virtual one, so headless runs repeat.
  virtual uint32_t RandomSeed() const = 0;
  // The local time of day: the machine's on a real clock; 2000-01-01 00:00:00 plus the
  // clock's milliseconds on the virtual one, so headless saves repeat byte for byte.
  virtual CalendarTime LocalTime() const = 0;
};

// Milliseconds since the clock was made, from the system's monotonic clock. Idle time
// between frames goes to `idle`, given the milliseconds until the next frame: it waits
// that long at most and may return early (when the window has an event), so the frame
// pump never spins.
std::unique_ptr<Clock> CreateRealClock(std::function<void(uint32_t ms)> idle);

// Starts at 0. Sleep(ms) advances it by ms; IdleUntil(t) moves it to t when t is later;
// Advance(ms) is the jump of a scripted stall. Listeners (the headless sound device) hear
// every move, on the thread that moved the clock.
class VirtualClock final : public Clock {
 public:
  using Listener = std::function<void(uint64_t fromMs, uint64_t toMs)>;

  uint64_t NowMs() const override { return now_; }
  void Sleep(uint32_t ms) override { Advance(ms); }
  void IdleUntil(uint64_t ms) override;
  uint32_t RandomSeed() const override { return 0; }
  CalendarTime LocalTime() const override;
  void Advance(uint64_t ms);
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  std::atomic<uint64_t> now_ = 0;  // read by other threads, moved by one
  std::vector<Listener> listeners_;
};

}  // namespace nax::platform
