// What the file log watches: up to 64 fragments of game file names. A file loaded through
// a path list whose name holds one of them is counted in the file log (a label log of
// lowered names), unless it is one of the engine's own files or the log is stopped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nax {

class TLabelLog;

class TFileLogWatch {
 public:
  static constexpr size_t kSlotCount = 64;
  static constexpr size_t kFragmentBytes = 15;
  static constexpr int32_t kMaxCount = 0xFFFFFF;

  // Lowered, into the first free slot; nothing when every slot is taken.
  void AddFragment(std::string_view fragment);
  // Empties every slot holding exactly this text.
  void RemoveFragment(std::string_view fragment);
  void ClearFragments() { fragments_.fill({}); }
  // Every slot as given (a saved game's), lowered and cut to the slot's size.
  void SetFragments(const std::array<std::string, kSlotCount>& fragments);
  const std::array<std::string, kSlotCount>& Fragments() const { return fragments_; }

  // One more load of the file `name`, when it is watched and the log is not stopped.
  void Count(TLabelLog& counts, std::string_view name) const;

 private:
  bool Watched(std::string_view loweredName) const;

  std::array<std::string, kSlotCount> fragments_;
};

}  // namespace nax
