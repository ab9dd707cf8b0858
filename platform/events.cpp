/*
 * A first-in, first-out event queue guarded by one mutex: Push appends at the back, and Poll takes
 * from the front or returns nothing when the queue is empty.
 */
#include "platform/events.h"

namespace nax::platform {

void EventQueue::Push(Event event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::optional<Event> EventQueue::Poll() {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return std::nullopt;
  Event event = std::move(events_.front());
  events_.pop_front();
  return event;
}

bool EventQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return events_.empty();
}

void EventQueue::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace nax::platform
