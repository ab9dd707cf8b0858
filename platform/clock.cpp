/*
 * Converts between calendar dates and a count of days since 30 December 1899, and implements the
 * two clocks. The real clock counts from the steady clock reading taken when it is made, hands
 * idle waits to the callback it was given, and reads the seed and local time from the system
 * clock. The virtual clock keeps one atomic millisecond count, moved only by Sleep, IdleUntil and
 * Advance, and every move is passed to the listeners. Its calendar time is 1 January 2000 plus
 * that count.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <thread>

namespace nax::platform {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// 1 January 2000 in days since 30 December 1899.
constexpr int64_t kDay2000 = 36526;

// Days from 1 March of year 0 (proleptic Gregorian) to the civil date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the last months of the previous year, so a leap day falls at the
  // end of a year: 2000-02-10 is computed as year 1999.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year; (153 * month + 2) / 5 yields the 31, 30, 31, 30, 31 month
  // pattern, so March 1 gives 0 and April 1 gives 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

void CivilFromDays(int64_t z, CalendarTime& out) {
  // Rounds toward minus infinity, so day counts before year 0 still land in the right 400-year
  // era.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  out.day = int(doy - (153 * mp + 2) / 5 + 1);
  out.month = int(mp < 10 ? mp + 3 : mp - 9);
  out.year = int(yoe + era * 400 + (out.month <= 2));
}

// The same count for 1899-12-30, subtracted so that day 0 of DaysSince1899 is that date.
const int64_t kEpochShift = DaysFromCivil(1899, 12, 30);

class RealClock final : public Clock {
 public:
  explicit RealClock(std::function<void(uint32_t)> idle) : idle_(std::move(idle)) {}
  uint64_t NowMs() const override {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void IdleUntil(uint64_t ms) override {
    const uint64_t now = NowMs();
    // A target already reached makes no call; waits longer than 32 bits of milliseconds are capped
    // at UINT32_MAX.
    if (ms > now) idle_(uint32_t(std::min<uint64_t>(ms - now, UINT32_MAX)));
  }
  uint32_t RandomSeed() const override {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Only the low 32 bits of the milliseconds since the Unix epoch are kept.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
  }
  CalendarTime LocalTime() const override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // tm counts years from 1900 and months from 0, hence the offsets.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     int(ms % 1000)};
  }

 private:
  std::function<void(uint32_t)> idle_;
  // Set at construction, so NowMs starts near 0.
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Clock> CreateRealClock(std::function<void(uint32_t)> idle) {
  return std::make_unique<RealClock>(std::move(idle));
}

double DaysSince1899(const CalendarTime& time) {
  const int64_t days = DaysFromCivil(time.year, time.month, time.day) - kEpochShift;
  const int64_t ms =
      ((int64_t(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond;
  return double(days) + double(ms) / double(kMsPerDay);
}

CalendarTime CalendarFromDays(double days) {
  CalendarTime out;
  // Non-finite counts and counts beyond 3e6 days return the default 2000-01-01 00:00:00.000, which
  // keeps the millisecond product in range of llround.
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return out;
  const int64_t totalMs = std::llround(days * double(kMsPerDay));
  // Division truncates toward zero, so negative counts are corrected below: -0.25 days gives
  // -21600000 ms, so day 0 becomes day -1 and ms becomes 64800000, which is 29 December 1899 at
  // 18:00.
  int64_t day = totalMs / kMsPerDay, ms = totalMs % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
  CivilFromDays(day + kEpochShift, out);
  out.hour = int(ms / 3600000);
  out.minute = int(ms / 60000 % 60);
  out.second = int(ms / 1000 % 60);
  out.millisecond = int(ms % 1000);
  return out;
}

CalendarTime VirtualClock::LocalTime() const {
  // Count 0 gives day 36526, which is 2000-01-01 00:00.
  return CalendarFromDays(double(kDay2000) + double(now_.load()) / double(kMsPerDay));
}

void VirtualClock::IdleUntil(uint64_t ms) {
  // A target at or before the current time leaves the clock where it is.
  if (ms > now_) Advance(ms - now_);
}

void VirtualClock::Advance(uint64_t ms) {
  if (ms == 0) return;
  uint64_t from = now_;
  uint64_t to = from + ms;
  // The new time is stored before the listeners run, so a listener that reads NowMs sees `to`.
  now_ = to;
  for (const Listener& listener : listeners_) listener(from, to);
}

}  // namespace nax::platform
