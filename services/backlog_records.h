// TNaxLogData: the backlog's record store, the last 256 messages the message windows
// finished showing with the speaker's name and the voice that went with each. One per
// engine; a reset empties it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nax {

struct BacklogEntry {
  std::string name;
  std::string text;  // with the window's text codes
  std::string voice;
  int32_t skipThreshold = 0;
  int32_t start = 0;  // ms into the voice
  int32_t volume = 255;
  int32_t gain = 0;
};

class TNaxLogData {
 public:
  static constexpr size_t kCapacity = 256;

  void Clear();
  // An empty text adds nothing; a trailing code that begins with "n" is dropped first.
  void Add(BacklogEntry entry);
  size_t Count() const { return count_; }
  // Age 0 is the newest; an age outside the stored ones reads as an empty entry with
  // every number 0.
  BacklogEntry At(size_t age) const;

 private:
  std::array<BacklogEntry, kCapacity> entries_;
  size_t count_ = 0;
  size_t next_ = 0;
};

// The text without its trailing "[n…]" codes, as the store keeps it.
std::string WithoutTrailingLineCodes(std::string text);

}  // namespace nax
