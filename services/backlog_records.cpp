#include "services/backlog_records.h"

#include <utility>

namespace nax {

void TNaxLogData::Clear() {
  entries_.fill({});
  count_ = 0;
  next_ = 0;
}

void TNaxLogData::Add(BacklogEntry entry) {
  if (entry.text.empty()) return;
  entry.text = WithoutTrailingLineCodes(std::move(entry.text));
  entries_[next_] = std::move(entry);
  next_ = (next_ + 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
}

BacklogEntry TNaxLogData::At(size_t age) const {
  if (age >= count_) return BacklogEntry{.volume = 0};
  return entries_[(next_ + kCapacity - 1 - age) % kCapacity];
}

std::string WithoutTrailingLineCodes(std::string text) {
  while (text.size() > 1 && text.back() == ']') {
    const size_t open = text.rfind('[', text.size() - 2);
    if (open == std::string::npos || open + 1 >= text.size() || text[open + 1] != 'n') break;
    text.erase(open);
  }
  return text;
}

}  // namespace nax
