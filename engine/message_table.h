// The game's wording of every text the engine shows by itself (box texts, button texts),
// looked up by key. A missing key gives an empty text, which the boxes treat as "do not
// ask": a game decides what the engine says, or that it says nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/name_value_file.h"

namespace nax {

// Read from disk at window creation, before the data folders are known.
inline constexpr std::string_view kEarlyMessageFile = "GameData\\System\\Message.Dat";
// Read through the data lookup at start-up; it replaces the early table.
inline constexpr std::string_view kMessageFile = "System\\etc\\Message.Dat";

class MessageTable {
 public:
  // Replaces the whole table by the lines of a message file (CP932).
  void LoadMessages(std::string_view fileText) { lines_ = NameValueFile(fileText); }
  // The text under `key` (ignoring case, first line wins), or empty.
  std::string Message(std::string_view key) const { return lines_.Value(key); }

 private:
  NameValueFile lines_;
};

}  // namespace nax
