#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace nax::platform {
namespace {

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
    if (ms > now) idle_(uint32_t(std::min<uint64_t>(ms - now, UINT32_MAX)));
  }
  uint32_t RandomSeed() const override {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
  }

 private:
  std::function<void(uint32_t)> idle_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Clock> CreateRealClock(std::function<void(uint32_t)> idle) {
  return std::make_unique<RealClock>(std::move(idle));
}

void VirtualClock::IdleUntil(uint64_t ms) {
  if (ms > now_) Advance(ms - now_);
}

void VirtualClock::Advance(uint64_t ms) {
  if (ms == 0) return;
  uint64_t from = now_;
  uint64_t to = from + ms;
  now_ = to;
  for (const Listener& listener : listeners_) listener(from, to);
}

}  // namespace nax::platform
