// The saved forms of pieces whose owners live outside the interpreter: the backlog
// records, the system-key table and the movie player. They are defined here so that the
// interpreter's stand-ins keep a piece whole when no owner is attached, and a save made
// without one loads into an engine that has it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nax {

class Serializer;

struct BacklogEntry {
  std::string name;
  std::string text;  // with the window's text codes
  std::string voice;
  int32_t skipThreshold = 0;
  int32_t start = 0;  // ms into the voice
  int32_t volume = 255;
  int32_t gain = 0;
};

// The backlog's ring: count, next index, then all 256 slots in ring order, used or not.
struct BacklogRecord {
  static constexpr size_t kCapacity = 256;

  std::array<BacklogEntry, kCapacity> entries;
  int32_t count = 0;
  int32_t next = 0;

  // A read fails on a count or index outside the ring.
  void Sync(Serializer& s);
};

struct TSystemKeyData {
  int32_t code = 0;
  std::string action;
  std::string label;
  std::string value;  // an integer in text
  std::string extra;  // kept and saved, never used

  bool operator==(const TSystemKeyData&) const = default;
};

// Lock flag (byte), count (int32), then per binding its code (int32) and its four texts.
struct SystemKeyRecord {
  bool locked = false;
  std::vector<TSystemKeyData> bindings;

  void Sync(Serializer& s);
};

// The movie player's 156-byte record.
struct MovieRecord {
  static constexpr size_t kSize = 156;
  static constexpr size_t kNameField = 128;
  enum PlayState : int32_t { kStopped = 0, kPaused = 1, kRunning = 2 };

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 200;
  int32_t height = 200;
  std::string name;  // as given to the load command, up to 127 bytes
  int32_t state = kStopped;
  int32_t volume = 255;
  int32_t positionMs = 0;

  void Sync(Serializer& s);
};

}  // namespace nax
