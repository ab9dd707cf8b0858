// Loop points of a stream, read from its "COMMENT" comment: up to 16 entries, each a loop
// end that jumps back to a loop start a limited or endless number of times. Positions are
// kept as exact sample numbers of the stream, so the seam is placed to the frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nax {

struct LoopEntry {
  int64_t startSample = 0;
  int64_t endSample = 0;
  // Jumps allowed per pass; -1 = endless. An entry never given has limit 0 and never acts.
  int32_t limit = 0;
};

class LoopTable {
 public:
  static constexpr int kEntries = 16;

  // Reads the first comment named "COMMENT" (name=value texts); `sampleRate` turns
  // "*looptime" seconds into samples.
  static LoopTable FromComments(std::span<const std::string> comments, int sampleRate);
  // Reads the lines of a "COMMENT" value.
  static LoopTable Parse(std::string_view text, int sampleRate);

  struct Jump {
    int64_t endSample;
    int64_t startSample;
  };
  // The jump a block takes when it reads from output frame `from` up to `to` (both ends
  // included), with `framesPerSample` output frames per stream sample. Counts the jump.
  // Every entry whose loop end lies before `from` starts its count again.
  std::optional<Jump> TakeJump(int64_t from, int64_t to, int framesPerSample);
  void ResetCounters() { counters_.fill(0); }

  const LoopEntry& Entry(int index) const { return entries_[index]; }
  int32_t Counter(int index) const { return counters_[index]; }

 private:
  bool Allows(int index) const;

  std::array<LoopEntry, kEntries> entries_{};
  std::array<int32_t, kEntries> counters_{};
};

}  // namespace nax
