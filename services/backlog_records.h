// TNaxLogData: the backlog's record store, the last 256 messages the message windows
// finished showing with the speaker's name and the voice that went with each. One per
// engine; a reset empties it; saved with every game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/saved_records.h"
#include "script/script_collaborators.h"

namespace nax {

class TNaxLogData final : public SavedPiece {
 public:
  static constexpr size_t kCapacity = BacklogRecord::kCapacity;

  void Clear();
  // An empty text adds nothing; a trailing code that begins with "n" is dropped first.
  void Add(BacklogEntry entry);
  size_t Count() const { return size_t(ring_.count); }
  // Age 0 is the newest; an age outside the stored ones reads as an empty entry with
  // every number 0.
  BacklogEntry At(size_t age) const;
  // The text of that age for reading: codes removed but what "lim", "pc", "pr" and "rb"
  // show.
  std::string PlainText(size_t age) const;

  // The whole ring, used slots or not; a failed load leaves the store unchanged.
  bool SaveState(MemoryStream& stream) override;
  bool LoadState(MemoryStream& stream) override;

 private:
  BacklogRecord ring_;
};

// The text without its trailing "[n…]" codes, as the store keeps it.
std::string WithoutTrailingLineCodes(std::string text);
// The text without its codes, keeping what the codes above show.
std::string PlainBacklogText(std::string_view text);

}  // namespace nax
